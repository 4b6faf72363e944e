#include "host/edit/edit_session.h"

#include <cstdio>

#include "host/base/standard_output.h"
#include "host/edit/font_registration.h"

EditSession::EditSession(HostSession& session, ProjectObject& object, IQuarnelExtension& extension, const bool& stopped,
                         bool quiet)
    : m_session(session), m_object(object), m_extension(extension), m_stopped(stopped), m_quiet(quiet)
{
}

void EditSession::OpenSheet(QWidget* parent)
{
    // The sheet's icon lists draw with the icon fonts, which the module only names. Files that
    // are registered already are not added again. A library added or removed meanwhile is seen.
    m_session.fontLibraries().refresh();
    const FontRegistration fonts = RegisterIconFonts(m_session.fontAwesomeFolder(), m_session.fontLibraryFolder());
    for (const QString& bad : fonts.failed)
        if (!m_reportedFonts.contains(bad)) {
            m_reportedFonts.insert(bad);
            std::fprintf(stderr, "qnhost: edit: could not read the font %s\n", bad.toUtf8().constData());
        }

    // Compared with the object as it was before this sheet, not with the file's bytes, so that
    // nothing but the sheet's own changes can make a difference.
    const QByteArray before = RecordBytes(m_extension);
    m_extension.Properties(parent);
    if (m_stopped)
        throw HostError{
            QStringLiteral("edit: stopped; the sheet's changes were not saved to %1").arg(m_session.projectPath()), 1};
    if (RecordBytes(m_extension) == before) {
        WriteSummary(m_quiet, QStringLiteral("%1: object %2 unchanged\n").arg(m_session.projectPath(), m_object.name));
        return;
    }
    m_session.storeObject(m_extension, m_object);
    m_session.saveProject();
    WriteSummary(m_quiet, QStringLiteral("%1: object %2 saved\n").arg(m_session.projectPath(), m_object.name));
}
