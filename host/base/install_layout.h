// Where qnhost finds the module and the assets when no option or environment variable names
// them: relative to its own executable, so that a build tree or an installed prefix can move.
//
//   build tree:  <dir of qnhost>/velquor.qnx64          <dir of qnhost>/share/velquor/
//                <dir of qnhost>/qnhost-preview.so, qnhost-edit.so, qnhost-serve.so
//   installed:   <prefix>/bin/qnhost
//                <prefix>/lib/<multiarch>/quarnel/extensions/velquor.qnx64 (velquor-editor.so,
//                velquor.pdf)
//                <prefix>/lib/<multiarch>/qnhost/qnhost-preview.so, qnhost-edit.so, qnhost-serve.so
//                <prefix>/share/velquor/
#pragma once

#include <QString>

// The folder of the running executable, symbolic links resolved.
QString ExecutableDir();

// The module: beside the executable in a build tree, else in the installed extensions folder
// (that path when neither exists, so that the error names where it was looked for).
QString DefaultModulePath();

// The asset folder holding jquery/, fontawesome/ and font-library/, found the same way.
QString DefaultAssetDir();

// The part of qnhost named part (preview, edit, serve; host/cli/command_parts.h), qnhost-PART.so:
// beside the executable in a build tree, else in qnhost's installed library folder.
QString DefaultPartPath(const QString& part);
