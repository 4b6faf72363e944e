/*
 * Implements the platform clipboard interface on top of Qt's. Each call looks up the system
 * clipboard afresh, and without a GUI application reads report no data and writes do nothing.
 */
#include "editor/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* SystemClipboard()
{
    // QGuiApplication::clipboard() needs a GUI application object; the cast gives null for a
    // console application or when there is no application at all.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool CQtClipboard::HasFormat(const std::string& format) const
{
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromStdString(format));
}

bool CQtClipboard::GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const
{
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString name = QString::fromStdString(format);
    // On failure bytes is left untouched. A format that is present but empty succeeds and clears
    // it.
    if (!data || !data->hasFormat(name))
        return false;
    const QByteArray payload = data->data(name);
    bytes.assign(payload.begin(), payload.end());
    return true;
}

void CQtClipboard::SetData(const std::string& format, const std::vector<std::uint8_t>& bytes)
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return;
    // Setting a new QMimeData replaces everything on the clipboard, so only this one format
    // remains afterwards. The QByteArray copies the bytes, so the caller's vector need not outlive
    // the call.
    auto* data = new QMimeData;
    data->setData(QString::fromStdString(format),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of the data.
    clipboard->setMimeData(data);
}

void CQtClipboard::InstallIfNone()
{
    // Being static, the instance outlives this call, which matters because only its address is
    // registered.
    static CQtClipboard instance;
    if (!platform::GetClipboard())
        platform::SetClipboard(&instance);
}
