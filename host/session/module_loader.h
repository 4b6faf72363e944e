// Loads an extension module with dlopen and resolves its five exported functions.
#pragma once

#include <QString>

#include "quarnel/extension.h"

class ModuleLoader {
public:
    ModuleLoader() = default;
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;
    ~ModuleLoader();

    // false with error() set when the file cannot be loaded or lacks an export.
    bool load(const QString& path);
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // QNHOST_MODULE when set, else the module found relative to the running binary.
    static QString defaultPath();

    QString toolbarText() const;
    QString description() const;

    PFN_CreateExtensionObject create = nullptr;
    PFN_DeleteExtensionObject destroy = nullptr;
    PFN_GetToolbarText getToolbarText = nullptr;
    PFN_GetDescription getDescription = nullptr;
    PFN_GetToolbarBitmap getToolbarBitmap = nullptr;

private:
    void* m_handle = nullptr;
    QString m_path;
    QString m_error;
};
