// Where qnhost finds the module and the assets when no option or environment variable names
// them: relative to its own executable, so that a build tree or an installed prefix can move.
//
//   build tree:  <dir of qnhost>/velquor.qnx64          <dir of qnhost>/share/velquor/
//   installed:   <prefix>/bin/qnhost
//                <prefix>/lib/<multiarch>/quarnel/extensions/velquor.qnx64 (and velquor.pdf)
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
