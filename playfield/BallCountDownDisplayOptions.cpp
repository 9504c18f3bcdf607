/*
 * Registers six editable properties for the ball count-down display: a font and a frame, each with
 * an X and Y offset. It finds the options object among the general objects by name and works out
 * the digit to show from the count-down seconds that remain. Instance keeps the found index in
 * statics and repeats the name lookup only when the general list's item count changes. When no
 * usable object is found, it returns a function-local object that holds the defaults.
 */
#include "playfield/BallCountDownDisplayOptions.h"

#include <cstddef>

#include "drawing/FontList.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"

DEFINE_CLASS_INFO(CBallCountDownDisplayOptions, CObject, 0.0f, false)
void CBallCountDownDisplayOptions::AddProperties() {
    // Each property ties its display name to a member through offsetof. The two list properties
    // store an index into FontList or DefaultFrameList, not the font or frame itself.
    AddProperty2(new CListProperty("Font To Use", offsetof(CBallCountDownDisplayOptions, m_Font), sizeof(unsigned int),
                                   nullptr, &FontList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Font X", offsetof(CBallCountDownDisplayOptions, m_FontX), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // Both Y offsets are registered with -30 after kEditable and both X offsets with 0.
    AddProperty2(new CIntProperty("Font Y", offsetof(CBallCountDownDisplayOptions, m_FontY), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, -30, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Frame To Use", offsetof(CBallCountDownDisplayOptions, m_Frame),
                                   sizeof(unsigned int), nullptr, &DefaultFrameList, CProperty::kEditable, nullptr,
                                   nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Frame X", offsetof(CBallCountDownDisplayOptions, m_FrameX), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Frame Y", offsetof(CBallCountDownDisplayOptions, m_FrameY), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, -30, nullptr, 0, 0), __FILE__, __LINE__);
}

CBallCountDownDisplayOptions* CBallCountDownDisplayOptions::Instance() {
    // Looked up again only when the list has changed.
    static int s_Index = -1;
    // Starting from the largest uint32_t, the first call sees a count mismatch and so does the
    // lookup.
    static uint32_t s_Items = uint32_t(-1);
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    // The item count only signals change: a list that swaps objects but keeps its count keeps the
    // old index. That is why the index is range-checked and the object type-checked below.
    if (general.GetNumItems() != s_Items) {
        s_Items = general.GetNumItems();
        s_Index = general.Find("Ball Count Down Display Options");
    }
    // A negative Find result, an index past the end or an object of another class at that index
    // all fall through to the defaults.
    if (s_Index >= 0 && uint32_t(s_Index) < general.GetNumItems())
        if (CBallCountDownDisplayOptions* options =
                TemplateSafeCast<CBallCountDownDisplayOptions>(general.GetObject(uint32_t(s_Index))))
            return options;
    // Built on first need and kept for the program's life; its constructor runs InitProperties
    // like any other instance.
    static CBallCountDownDisplayOptions s_Defaults;
    return &s_Defaults;
}

uint32_t BallCountDownDigit(float countDown) {
    // Written as a negated comparison so zero, negatives and NaN all return 0.
    if (!(countDown > 0.0f))
        return 0;
    // Adding 0.999 before truncating rounds up for all but the last thousandth: 2.3 gives 3, 2.0
    // gives 2, 2.0005 gives 2. A tiny value such as 0.0005 truncates to 0, which the next line
    // lifts to 1 so any time left shows a digit.
    const uint32_t digit = uint32_t(countDown + 0.999f);
    return digit ? digit : 1;
}
