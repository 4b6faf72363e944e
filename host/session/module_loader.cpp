/*
 * Opens a shared library, takes its functions by name and keeps the first failure as text; the
 * function pointers lead into the library and are usable only while the loader lives.
 */
#include "host/session/module_loader.h"

#include <dlfcn.h>

#include <QFile>

#include "host/base/install_layout.h"

ModuleLoader::~ModuleLoader()
{
    // Objects made through create must be destroyed before this, while their code is still mapped.
    if (m_handle)
        dlclose(m_handle);
}

QString ModuleLoader::defaultPath()
{
    const QByteArray env = qgetenv("QNHOST_MODULE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return DefaultModulePath();
}

bool ModuleLoader::load(const QString& path)
{
    m_path = path;
    const QByteArray file = QFile::encodeName(path);
    // RTLD_NOW reports unresolved functions here rather than at a later call; RTLD_LOCAL hides the
    // module's symbols from libraries loaded afterwards.
    m_handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error =
            QStringLiteral("cannot load module %1: %2").arg(path, QString::fromLocal8Bit(why ? why : "unknown error"));
        return false;
    }
    auto resolve = [this](const char* name) -> void* {
        void* p = dlsym(m_handle, name);
        // Only the first missing name is kept; the remaining lookups still run.
        if (!p && m_error.isEmpty())
            m_error = QStringLiteral("module %1 does not export %2").arg(m_path, QString::fromLatin1(name));
        return p;
    };
    create = reinterpret_cast<PFN_CreateExtensionObject>(resolve("CreateExtensionObject"));
    destroy = reinterpret_cast<PFN_DeleteExtensionObject>(resolve("DeleteExtensionObject"));
    getToolbarText = reinterpret_cast<PFN_GetToolbarText>(resolve("GetToolbarText"));
    getDescription = reinterpret_cast<PFN_GetDescription>(resolve("GetDescription"));
    getToolbarBitmap = reinterpret_cast<PFN_GetToolbarBitmap>(resolve("GetToolbarBitmap"));
    return m_error.isEmpty();
}

namespace {

QString CallText(int (*fn)(char16_t*, int))
{
    if (!fn)
        return {};
    char16_t buffer[256] = {};
    const int n = fn(buffer, 256);
    // A returned length of 300 is cut to 255, within the zeroed buffer.
    return QString::fromUtf16(buffer, n < 256 ? n : 255);
}

} // namespace

QString ModuleLoader::toolbarText() const { return CallText(getToolbarText); }
QString ModuleLoader::description() const { return CallText(getDescription); }
