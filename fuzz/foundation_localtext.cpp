// "Local.txt" from outside: the translation table loaded from the input's
// bytes, then asked for texts. A faulty file is reported to the translator
// and ends the program through the fatal-exit handler: a clean refusal here.

#include <cstdint>
#include <cstdlib>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "fuzz/FuzzRefusal.h"

namespace {

// Static, so a refusal in the middle of a load abandons no table.
CLocalizedText g_Table;

void LoadAndTranslate(const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, size);
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, "Local.txt");
    if (!g_Table.Load(name.GetCharPtr(), false))
        std::abort();               // the buffer is there: the load must find it
    for (uint32_t i = 0; i < g_Table.GetCount() && i < 64; ++i) {
        CJString text(g_Table.GetPair(i)->m_English);
        g_Table.Translate(&text, nullptr, CLocalizedText::kDontSimulateTranslation);
    }
    // A text the table lacks is added (its file entry cannot be written: the
    // buffer's name names nothing once the load has taken it).
    CJString missing("Lives: %d of %s[Name]");
    g_Table.Translate(&missing, "status line", CLocalizedText::kDontSimulateTranslation);
}

} // namespace

// The load's own locals (the open file, the line being read) are abandoned
// when a faulty file ends the program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:CLocalizedText::Load\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLocalizedText::s_ValidationEnabled = 1;
    BRIX_FUZZ_GUARDED(LoadAndTranslate(data, size));
    g_Table.RemoveTables();
    return 0;
}
