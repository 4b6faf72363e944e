// Quarnel host SDK: the extension interface and the module's exported functions.
//
// A module is a shared object that exports the five functions below with C linkage. The host
// finds them by name (dlsym), creates one extension object per placed object and drives it
// only through IQuarnelExtension. Operations are declared in the host's slot order; comments
// give the slot number.
#pragma once

#include "quarnel/archive.h"
#include "quarnel/device_context.h"
#include "quarnel/types.h"

// The version of this SDK. A host and a module built against the same major version share the
// interface below slot for slot; the build reads these lines for its package files.
#define QUARNEL_SDK_VERSION_MAJOR 1
#define QUARNEL_SDK_VERSION_MINOR 0
#define QUARNEL_SDK_VERSION_PATCH 0
#define QUARNEL_SDK_VERSION "1.0.0"

class QWidget; // the host's parent window for Properties; may be null

class IQuarnelExtension {
public:
    virtual ~IQuarnelExtension() = default;                                                     // 0
    virtual int GetVersion() = 0;                                                               // 1
    virtual void Draw(IDeviceContext* dc, const RECT* rect) = 0;                                // 2
    virtual void Properties(QWidget* parent) = 0;                                               // 3
    virtual QnString GetHtml(QnStringView unused) = 0;                                          // 4
    virtual QnString GetHeaderHtml() = 0;                                                       // 5  (group A)
    virtual int CopyFiles(QnStringView folder, QnStringView unused) = 0;                        // 6
    virtual void Move(const RECT* rect) = 0;                                                    // 7
    virtual void Serialize(CArchive& ar) = 0;                                                   // 8
    virtual int UseDIV() = 0;                                                                   // 9
    virtual void GetMinimumSize(int* width, int* height) = 0;                                   // 10
    virtual QnString GetBkColor() = 0;                                                          // 11
    virtual QnString GetBeginOfBodyHTML() = 0;                                                  // 12 (group B)
    virtual QnString GetUniqueName() = 0;                                                       // 13 (group A)
    virtual void IncludeFonts(QnStringArray& fonts) = 0;                                        // 14 (group C)
    virtual void SetSiteStructure(QnStringView xml) = 0;                                        // 15
    virtual void SetID(int id) = 0;                                                             // 16
    virtual int IncludePngFix() = 0;                                                            // 17
    virtual int GetURLCount() = 0;                                                              // 18
    virtual QnString GetURL(int index) = 0;                                                     // 19
    virtual void SetURL(int index, QnStringView url) = 0;                                       // 20
    virtual QnString GetBkImage() = 0;                                                          // 21 (group B)
    virtual int GetAssetCount() = 0;                                                            // 22 (group D)
    virtual QnString GetAssetFileName(int index) = 0;                                           // 23
    virtual void SetAssetFileName(int index, QnStringView name) = 0;                            // 24
    virtual QnString GetDocumentReadyScript() = 0;                                              // 25
    virtual void IncludeResource(QnStringArray& resources) = 0;                                 // 26
    virtual QnString GetTheme() = 0;                                                            // 27
    virtual void SetPublishFolders(const QnStringArray& folders) = 0;                           // 28
    virtual void SetRootFolder(QnStringView folder) = 0;                                        // 29 (group E)
    virtual void SetSharedFolder(QnStringView folder) = 0;                                      // 30 (group E)
    virtual void SetStyleSheet(QnStringView styleSheet) = 0;                                    // 31 (group E)
    virtual QnString GetEndOfBodyHTML() = 0;                                                    // 32 (group B)
    virtual QnString GetStartofPageHTML() = 0;                                                  // 33 (group B)
    virtual QnString GetCSS() = 0;                                                              // 34
    virtual void SetUniqueName(QnStringView name) = 0;                                          // 35 (group C)
    virtual int GetDisplayMode() = 0;                                                           // 36 (group D)
    virtual void LoadBreakpointData(int breakpoint, int unused) = 0;                            // 37
    virtual QnString GetBreakPointCSS(int a, int buttonSize, int breakpoint, int d) = 0;        // 38
    virtual void SetFontLibraryFolder(QnStringView folder, QnStringView fontAwesomeFolder) = 0; // 39
    virtual QnString GetFontLibrary() = 0;                                                      // 40
};

#if defined(__GNUC__)
#define QUARNEL_EXPORT __attribute__((visibility("default")))
#else
#define QUARNEL_EXPORT
#endif

extern "C" {
QUARNEL_EXPORT IQuarnelExtension* CreateExtensionObject(void);
QUARNEL_EXPORT void DeleteExtensionObject(IQuarnelExtension* object);
// Copy the text into buffer (at most capacity - 1 characters and a terminating zero) and
// return the smaller of the text's length and capacity.
QUARNEL_EXPORT int GetToolbarText(char16_t* buffer, int capacity);
QUARNEL_EXPORT int GetDescription(char16_t* buffer, int capacity);
// A new 16 x 16, 24-bit bitmap; release it with QnReleaseBitmap.
QUARNEL_EXPORT QnBitmap* GetToolbarBitmap(void);
}

// Function pointer types for a host that resolves the exports with dlsym.
using PFN_CreateExtensionObject = IQuarnelExtension* (*)(void);
using PFN_DeleteExtensionObject = void (*)(IQuarnelExtension*);
using PFN_GetToolbarText = int (*)(char16_t*, int);
using PFN_GetDescription = int (*)(char16_t*, int);
using PFN_GetToolbarBitmap = QnBitmap* (*)(void);
