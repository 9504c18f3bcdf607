// Control configuration values from outside: each line of the input is one
// action's binding as a settings section stores it ("key,modifier,joy,mouse"),
// taken in turn by the actions of a configuration built once. A binding that
// parses is applied as a load applies it, the exclusions worked out again,
// and every action's text made. A line that does not parse changes nothing.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/JString.h"
#include "framework/ControlConfiguration.h"
#include "fuzz/FuzzRefusal.h"

namespace {

const unsigned int kActions = 8;

CControlConfiguration* g_pConfiguration = nullptr;
CControlActionConfiguration* g_pDefaults = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_pConfiguration = new CControlConfiguration(false, 0, unsigned(-1), kActions);
    static const char* const kNames[kActions] = { "Left", "Right", "Up", "Down", "Fire", "Pause", "Zoom", "Menu" };
    for (unsigned int i = 0; i < kActions; ++i)
        g_pConfiguration->DefineAction(i, CJString("Player"), CJString(kNames[i]), CActionType(i % 3), 100, 50, i & 1);
    g_pDefaults = g_pConfiguration->GetConfiguration();
    return 0;
}

namespace {

void ReadBindings(const uint8_t* data, size_t size) {
    g_pConfiguration->SetConfiguration(g_pDefaults);
    char line[512];
    unsigned int action = 0;
    size_t at = 0;
    while (at < size) {
        size_t length = 0;
        while (at < size && data[at] != '\n') {
            if (length + 1 < sizeof(line))
                line[length++] = char(data[at]);
            ++at;
        }
        ++at;
        line[length] = '\0';
        CControlUserOptions binding = g_pConfiguration->GetAction(action).m_Binding;
        const CControlUserOptions before = binding;
        if (CControlConfiguration::ParseBinding(line, &binding))
            g_pConfiguration->SetActionConfig(action, binding.m_Key, binding.m_Modifier, binding.m_JoyMask,
                                              binding.m_MouseMask);
        else
            Require(binding == before);
        action = (action + 1) % kActions;
    }
    g_pConfiguration->CalculateInterdependencies();
    volatile uint32_t sum = 0;
    for (unsigned int i = 0; i < kActions; ++i) {
        CJString text;
        g_pConfiguration->GetActionText(i, text);
        sum = sum + text.GetLen();
    }
    Require(g_pConfiguration->IsValid());
}

}  // namespace

// The player's own control settings: a fatal error on them is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x4000u)
        return 0;
    BrixFuzz::RunPlayerFile([&] { ReadBindings(data, size); }, [] {});
    return 0;
}
