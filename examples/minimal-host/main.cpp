// minimal-host: the whole contract between a Quarnel host and an extension module, in one file.
// It loads the module with dlopen, resolves its exported functions by name, prints the toolbar
// text and the description, creates one object with its defaults and prints the object's markup
// as the module returns it ("$ID$" and "$HEIGHT$" are the host's to replace).
//
//   minimal-host [MODULE]
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include <quarnel/codepage.h>
#include <quarnel/extension.h>

namespace {

// GetToolbarText and GetDescription fill a buffer and return the text's length or, when the
// text did not fit, the capacity (the buffer then holds capacity - 1 characters).
std::string CallText(int (*get)(char16_t*, int))
{
    char16_t buffer[256] = {};
    const int capacity = 256;
    int n = get(buffer, capacity);
    if (n < 0)
        n = 0;
    if (n > capacity - 1)
        n = capacity - 1;
    // UTF-16 from the module to UTF-8 for the terminal; a lone surrogate becomes U+FFFD.
    return quarnel::EncodeUtf8(QnStringView(buffer, static_cast<std::size_t>(n)));
}

template <typename Function> Function Resolve(void* module, const char* name)
{
    return reinterpret_cast<Function>(dlsym(module, name));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: minimal-host [MODULE]\n");
        return 2;
    }
    const char* path = argc == 2 ? argv[1] : MINIMAL_HOST_DEFAULT_MODULE;
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "minimal-host: %s\n", dlerror());
        return 1;
    }
    const auto create = Resolve<PFN_CreateExtensionObject>(module, "CreateExtensionObject");
    const auto destroy = Resolve<PFN_DeleteExtensionObject>(module, "DeleteExtensionObject");
    const auto toolbarText = Resolve<PFN_GetToolbarText>(module, "GetToolbarText");
    const auto description = Resolve<PFN_GetDescription>(module, "GetDescription");
    if (!create || !destroy || !toolbarText || !description) {
        std::fprintf(stderr, "minimal-host: %s is not a Quarnel extension module\n", path);
        dlclose(module);
        return 1;
    }

    std::printf("SDK: %s\n", QUARNEL_SDK_VERSION);
    std::printf("toolbar text: %s\n", CallText(toolbarText).c_str());
    std::printf("description: %s\n", CallText(description).c_str());

    // The host owns the object from CreateExtensionObject to DeleteExtensionObject.
    IQuarnelExtension* object = create();
    if (!object) {
        std::fprintf(stderr, "minimal-host: the module could not create an object\n");
        dlclose(module);
        return 1;
    }
    const std::string markup = quarnel::EncodeUtf8(object->GetHtml(u""));
    destroy(object);
    std::printf("markup of a new object:\n");
    std::fwrite(markup.data(), 1, markup.size(), stdout);
    std::fflush(stdout);
    dlclose(module);
    return 0;
}
