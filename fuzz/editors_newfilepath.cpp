// The new-file dialog's location and name joined under a list's folder: the
// input is the location typed, a line break, and the name typed. Whatever the
// user types, an accepted path names a file inside the list's folder, read as
// the file layer reads it ("/" and "\" both separate): no component is empty,
// "." or "..", the path is not absolute, and it starts with the folder.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editors/NewFileDialog.h"
#include "foundation/JString.h"

namespace {

const size_t kMaxInput = 4096;
const char kRoot[] = "Resources/Bricks";
const char kExtension[] = ".Brick.txt";

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The components of a path below the root, as the file layer splits it.
void CheckInsideRoot(const CJString& joined) {
    const char* path = joined.GetCharPtr();
    const size_t root = strlen(kRoot);
    Require(path && strncmp(path, kRoot, root) == 0 && path[root] == '/');
    const char* part = path + root + 1;
    int depth = 0;
    for (;;) {
        const char* end = part;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        const size_t length = size_t(end - part);
        Require(length > 0);
        Require(!(length == 1 && part[0] == '.'));
        Require(!(length == 2 && part[0] == '.' && part[1] == '.'));
        ++depth;
        if (!*end)
            break;
        part = end + 1;
    }
    Require(depth >= 1);
    // The file's own name is the name with the extension, nothing else.
    const char* last = strrchr(path, '/');
    Require(last && strlen(last + 1) > strlen(kExtension));
    Require(strcmp(last + 1 + strlen(last + 1) - strlen(kExtension), kExtension) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput || memchr(data, 0, size))
        return 0;                                       // the edits hold no NUL
    const char* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(memchr(text, '\n', size));
    const CJString location(text, uint32_t(split ? split - text : size));
    const CJString name = split ? CJString(split + 1, uint32_t(size - size_t(split + 1 - text))) : CJString();
    CJString joined;
    const bool made = CNewFileDialog::JoinNewFilePath(CJString(kRoot), location, name, CJString(kExtension), &joined);
    Require(made == (CNewFileDialog::IsLocationInsideRoot(location) && CNewFileDialog::IsPlainFileName(name)));
    if (made)
        CheckInsideRoot(joined);
    else
        Require(joined.IsEmpty());
    return 0;
}
