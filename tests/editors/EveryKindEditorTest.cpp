// The object editor on an object with one property of every kind, edited as
// a designer does, every event through the event pump: a number typed into a
// float row, a name into a text row, a check box clicked, a class chosen in
// an object row's combo box, a slot inserted and another deleted, a colour
// component typed; Escape saves. The saved file reads back to the edited
// object and differs from the old text only in the edited lines, also under
// a German locale (where the decimal separator is a comma). The pages are
// pictured under the shipped theme, and the same typing runs in a real window.

#include "tests/common/GoldenPicture.h"
#include "tests/windows/RealWindowPicture.h"
#include "tests/editors/ObjectEditorFixture.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "bricks/ScriptReferenceToTarget.h"
#include "drawing/ScreenFrame.h"
#include "editors/ArrayPropertyEditors.h"
#include "editors/ColorPropertyEditors.h"
#include "editors/NumberPropertyEditors.h"
#include "editors/ReferencePropertyEditors.h"
#include "editors/TextPropertyEditors.h"
#include "foundation/TypedDynamicList.h"
#include "images/ColorProperty.h"
#include "objects/ArrayProperty.h"
#include "objects/BitVectorProperty.h"
#include "objects/DynamicProperty.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectReference.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/Edit.h"
#include "windows/PopUpListBox.h"
#include "windows/Spin.h"
#include "windows/TabControl.h"

// This is the class the Part, Link and Kind properties are limited to. Its one property gives a
// chosen part something to save.
class CKindTestPart : public CObject {
    DECLARE_CLASS_INFO(CKindTestPart)
public:
                // InitProperties in the constructor and FreeProperties in the destructor are a
                // pair; each class in this file keeps that pair.
                CKindTestPart()             { InitProperties(); }
                ~CKindTestPart() override   { FreeProperties(); }
    int         m_Teeth;
};
// This is a subclass with no properties of its own. The test picks it in the Part combo box by its
// shown name, Kind Test Cog.
class CKindTestCog : public CKindTestPart {
    DECLARE_CLASS_INFO(CKindTestCog)
public:
                CKindTestCog()              { InitProperties(); }
                ~CKindTestCog() override    { FreeProperties(); }
};

// Each field holds one property kind and is reached only through the offsetof values in
// AddProperties. m_Count and m_pValues together back a single array property, and m_Flags holds
// the Loud bit.
class CEveryKindThing : public CObject {
    DECLARE_CLASS_INFO(CEveryKindThing)
public:
                CEveryKindThing()           { InitProperties(); }
                ~CEveryKindThing() override { FreeProperties(); }
    int         m_Lives;
    unsigned    m_Balls;
    int32_t     m_Long;
    float       m_Delay;
    double      m_Ratio;
    long long   m_Big;
    CJString    m_Name;
    char*       m_pTitle;
    bool        m_Active;
    unsigned    m_Flags;
    CPoint      m_Where;
    CFPoint     m_Aim;
    CObject*    m_pPart;
    CObject*    m_pLink;
    CClassInfo* m_pKind;
    unsigned    m_Count;
    int32_t*    m_pValues;
    CColor      m_Tint;
    unsigned    m_Colours;
    CJString    m_Target;
};

namespace {
// This is the named list behind the Colours bit vector. It is built once at static start-up by a
// lambda that runs immediately, so it exists before any class info reads it.
CDynamicList* s_KindColours = [] {
    CDynamicList* list = new CDynamicList;
    list->Add("Red", 0u);
    list->Add("Green", 1u);
    return list;
}();
}

DEFINE_CLASS_INFO(CKindTestPart, CObject, 1.0f, true)
void CKindTestPart::AddProperties() {
    AddProperty2(new CIntProperty("Teeth", offsetof(CKindTestPart, m_Teeth), sizeof(int), nullptr,
                                  CProperty::kEditable, 12, nullptr, 0, 99), __FILE__, __LINE__);
}
DEFINE_CLASS_INFO(CKindTestCog, CKindTestPart, 1.0f, false)
void CKindTestCog::AddProperties() {}

DEFINE_CLASS_INFO(CEveryKindThing, CObject, 1.0f, false)
void CEveryKindThing::AddProperties() {
    typedef CEveryKindThing T;
    // The string after the name is the unit shown beside the number row.
    AddProperty2(new CIntProperty("Numbers/Lives", "balls", offsetof(T, m_Lives), sizeof(int), nullptr,
                                  CProperty::kEditable, 3, nullptr, 1, 9), __FILE__, __LINE__);
    CUintProperty* balls = new CUintProperty("Numbers/Balls", offsetof(T, m_Balls), sizeof(unsigned), nullptr,
                                             CProperty::kEditable, 2, nullptr, 1, 9);
    // All bits set is shown in the row as the word Unlimited instead of a number.
    balls->AddNamedSpecialValue(0xFFFFFFFFu, "Unlimited");
    AddProperty2(balls, __FILE__, __LINE__);
    AddProperty2(new CLongProperty("Numbers/Long", "feet", offsetof(T, m_Long), sizeof(int32_t), nullptr,
                                   CProperty::kEditable, 4, nullptr, -5, 5), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Numbers/Delay", offsetof(T, m_Delay), sizeof(float), nullptr,
                                                   CProperty::kEditable, 0.5f, nullptr, 0.0f, 100.0f, 0.5f),
                 __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<double>("Numbers/Ratio", offsetof(T, m_Ratio), sizeof(double), nullptr,
                                                    CProperty::kEditable, 0.25, nullptr, 0.0, 1.0, 0.25),
                 __FILE__, __LINE__);
    // The long long value goes through its own string converter, and its default of 5000000000 is
    // larger than any 32-bit unsigned value, so it can only survive a save as a 64-bit value.
    AddProperty2(new CTemplateValueProperty<long long, CStringSLongLongConverter>(
                     "Numbers/Big", offsetof(T, m_Big), sizeof(long long), nullptr, CProperty::kEditable,
                     5000000000LL, nullptr, 0LL, 9000000000LL, 1000LL), __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Name", offsetof(T, m_Name), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("Title", offsetof(T, m_pTitle), sizeof(char*), nullptr, CProperty::kEditable,
                                      "Machine", nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Active", offsetof(T, m_Active), sizeof(bool), nullptr, CProperty::kEditable,
                                   false, nullptr), __FILE__, __LINE__);
    // Loud is not a field of its own; it is stored in m_Flags, as selected by the 4u argument.
    AddProperty2(new CBitProperty("Loud", offsetof(T, m_Flags), sizeof(unsigned), nullptr, 4u, CProperty::kEditable,
                                  true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Where", offsetof(T, m_Where), sizeof(CPoint), nullptr, CProperty::kEditable, 10,
                                    20, nullptr), __FILE__, __LINE__);
    AddProperty2(new CFPointProperty("Aim", offsetof(T, m_Aim), sizeof(CFPoint), nullptr, CProperty::kEditable, 0.5f,
                                     -1.5f, nullptr), __FILE__, __LINE__);
    // Part holds an object of the part class or a subclass, Link only refers to such an object,
    // and Kind chooses a class from that family.
    AddProperty2(new CPObjectProperty("Part", offsetof(T, m_pPart), sizeof(CObject*), nullptr,
                                      CKindTestPart::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPObjectReferenceProperty("Link", offsetof(T, m_pLink), sizeof(CObject*), nullptr,
                                               CKindTestPart::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPClassInfoProperty("Kind", offsetof(T, m_pKind), sizeof(CClassInfo*), nullptr,
                                         CKindTestPart::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CColorProperty("Tint", offsetof(T, m_Tint), sizeof(CColor), nullptr, CProperty::kEditable, 10,
                                    20, 30, 255, nullptr), __FILE__, __LINE__);
    AddProperty2(new CScriptTargetProperty("Target", offsetof(T, m_Target), sizeof(CJString), CProperty::kEditable,
                                           "Door"), __FILE__, __LINE__);
    // The array keeps its count in m_Count and its elements through m_pValues. Each element is
    // read by the Value property at offset 0 of the element's own data.
    AddProperty2(new CPropertyArrayProperty("Lists/Values", offsetof(T, m_Count), sizeof(unsigned int), nullptr,
                                            offsetof(T, m_pValues), sizeof(int32_t*), nullptr,
                                            new CIntProperty("Value", 0, sizeof(int32_t), nullptr,
                                                             CProperty::kEditable, 7, nullptr, 0, 100),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitVectorProperty("Lists/Colours", offsetof(T, m_Colours), sizeof(unsigned), nullptr,
                                        s_KindColours, CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

namespace {

// The text is split on line ends, and a trailing carriage return is dropped, so CRLF and LF files
// compare equal. A final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a text without those of the named properties (with the
// braced block that may follow such a line).
std::vector<std::string> Without(const std::string& text, const std::set<std::string>& names) {
    std::vector<std::string> kept;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The name is the text before the first '=' with the leading blanks skipped. A line with
        // no '=', or one that starts with it, gets an empty name and is kept, since the sets used
        // never contain "". For example, "\tDelay=12.5" yields Delay.
        const size_t start = line.find_first_not_of(" \t");
        const size_t equals = line.find('=');
        std::string name = start != std::string::npos && equals != std::string::npos && equals > start
                               ? line.substr(start, equals - start) : std::string();
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (!names.count(name)) {
            kept.push_back(line);
            continue;
        }
        // A block opened on the next line goes with the line.
        if (i + 1 < lines.size() && lines[i + 1].find('{') != std::string::npos) {
            int depth = 0;
            for (++i; i < lines.size(); ++i) {
                for (char c : lines[i])
                    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                if (depth <= 0)
                    break;
            }
        }
    }
    return kept;
}

class EveryKindEditor : public ObjectEditorFixture {
protected:
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        InstallNumberPropertyEditors();                 // the fixture put its own row in
        // ResetToDefault gives every property its default, so each case starts from the same saved
        // text.
        thing.ResetToDefault();
        thing.m_Colours = 2u;                           // a set without a default keeps what it holds
        static const int32_t kValues[] = {1, 2, 3};
        const CProperty* values = thing.GetClassInfo()->FindProperty("Values");
        // Setting the array from the text "3" sizes it to three elements, then 1, 2, 3 are written
        // into them directly.
        thing.SetPropertyFromAscii(values, "3", nullptr);
        for (uint32_t i = 0; i < 3; ++i)
            thing.m_pValues[i] = kValues[i];
        (void)values;
    }

    CPropertyEditor* Row(const char* name) { return CObjectEditor::FindEditor(&thing, name, 0); }
    // Element rows are found by the element's own data and the element property, not by the owning
    // object, so the slot address comes from GetElement.
    CPropertyEditor* ValueRow(uint32_t i) {
        const CPropertyArrayProperty* values =
            static_cast<const CPropertyArrayProperty*>(thing.GetClassInfo()->FindProperty("Values"));
        return CObjectEditor::FindEditor(values->GetElement(InstanceDataOf(&thing), i), values->GetElementProperty(),
                                         0);
    }
    // Category names are compared ignoring case. A name that matches no category leaves the
    // current page showing. Open() with no arguments returns the editor already open, or null when
    // none is.
    void ShowPage(const char* name) {
        CObjectEditor* editor = Open();
        for (uint32_t i = 0; i < editor->GetNumCatagories(); ++i)
            if (editor->GetCatagoryAt(i)->m_Name.CompareNoCase(CJString(name)) == 0)
                editor->GetTabControl()->ActivatePageP(editor->GetCatagoryAt(i)->m_pWindow);
        Tick();
    }
    // Each key is followed by a Tick, so the pump delivers it before the next key is sent.
    void Key(SDLKey sym, uint16_t unicode) {
        Type(sym, unicode);
        Tick();
    }
    // A click into the field, its text removed key by key, the new text typed and Return.
    void TypeInto(CJWindow* field, const char* text) {
        ClickOn(field);
        Tick();
        Key(SDLK_END, 0);
        // End puts the caret after the text, and there are as many backspaces as characters, so
        // "0.5" takes three and the field is empty before typing.
        for (uint32_t n = field->GetTitleJ().GetLen(); n > 0; --n)
            Key(SDLK_BACKSPACE, 8);
        // The key symbol is the character's own code, except '.', which maps to SDLK_PERIOD. The
        // unicode field carries the character itself.
        for (const char* c = text; *c; ++c)
            Key(*c == '.' ? SDLK_PERIOD : SDLKey(*c), uint16_t(*c));
        Key(SDLK_RETURN, 13);
    }
    // The combo box's pop-up opened by its button and the entry of the class clicked.
    void ChooseInCombo(CJComboBox* combo, const char* entry) {
        ClickOn(combo->GetDownButton());
        Tick();
        CJPopUpListBox* popUp = combo->GetPopUpList();
        ASSERT_NE(popUp, nullptr);
        const uint32_t line = popUp->FindItem(entry);
        ASSERT_NE(line, CJListBox::kNoLine) << entry;
        CPoint at;
        popUp->GetItemPos(line, &at);
        const CRect& screen = popUp->GetVisibleScreenRect();
        // The item position is relative to the pop-up, so the pop-up's screen corner is added. The
        // click lands 8 pixels into the entry and halfway down its height.
        Click(kMouseButtonLeft, screen.left + at.x + 8, screen.top + at.y + popUp->GetItemHeight() / 2);
        Tick();
    }

    // Every edit of the scenario, then Escape; the file's old and new texts.
    void EditEveryKindAndSave(std::string* before, std::string* after) {
        // The object is saved first, so Escape later writes over a file whose old text is known.
        const std::string path = Keep(0, &thing, "Every.Kind.txt");
        *before = Contents(path);
        CObjectEditor* editor = Open(&thing, &thing);
        editor->SetPosAndSize(20, 20, 600, 520);
        Screen()->ActivateChild(editor);
        Tick();

        ShowPage("Numbers");
        TypeInto(static_cast<CFloatSpinPropertyEditor*>(Row("Delay"))->GetSpin()->GetEdit(), "12.5");
        EXPECT_EQ(thing.m_Delay, 12.5f);

        ShowPage("General");
        TypeInto(static_cast<CTextPropertyEditor*>(Row("Name"))->GetEdit(), "Gate");
        EXPECT_STREQ(thing.m_Name.GetCharPtr(), "Gate");
        // Active defaults to false, so one click on the box must make it true.
        ClickOn(static_cast<CCheckBoxPropertyEditor*>(Row("Active"))->GetBox());
        Tick();
        EXPECT_TRUE(thing.m_Active);
        ChooseInCombo(static_cast<CPObjectPropertyEditor<CPObjectProperty>*>(Row("Part"))->GetComboBox(),
                      "Kind Test Cog");
        ASSERT_NE(thing.m_pPart, nullptr);
        EXPECT_EQ(thing.m_pPart->GetClassInfo(), CKindTestCog::SGetClassInfo());
        // Spin 1 is the green part of the tint: 10,20,30 becomes 10,200,30, the line checked
        // afterwards.
        TypeInto(static_cast<CColorPropertyEditor*>(Row("Tint"))->GetSpin(1)->GetEdit(), "200");
        EXPECT_EQ(thing.m_Tint.GetGreen(), 200u);

        ShowPage("Lists");
        typedef CTopArrayPropertyEditor<CPropertyArrayProperty> CTop;
        // Clicking the edit of slot 1 (value 2) selects that slot. Insert then adds a slot before
        // it holding the default 7, giving 1,7,2,3. Selecting slot 3 and pressing Delete leaves
        // 1,7,2. Each click gets two ticks before the next step.
        ClickOn(static_cast<CIntSpinPropertyEditor*>(ValueRow(1))->GetSpin()->GetEdit());
        Tick(2);
        ClickOn(static_cast<CTop*>(Row("Values"))->GetInsertButton());     // before the 2
        Tick(2);
        ASSERT_EQ(thing.m_Count, 4u);
        ClickOn(static_cast<CIntSpinPropertyEditor*>(ValueRow(3))->GetSpin()->GetEdit());
        Tick(2);
        ClickOn(static_cast<CTop*>(Row("Values"))->GetDeleteButton());     // the 3
        Tick(2);
        ASSERT_EQ(thing.m_Count, 3u);
        EXPECT_EQ(thing.m_pValues[0], 1);
        EXPECT_EQ(thing.m_pValues[1], 7);
        EXPECT_EQ(thing.m_pValues[2], 2);

        Key(SDLK_ESCAPE, 27);
        EXPECT_EQ(Open(), nullptr);
        *after = Contents(path);

        CEveryKindThing reloaded;
        // The whole object is compared first. The per-property loop then names each property that
        // differs, with the saved text attached to the failure.
        ASSERT_TRUE(reloaded.ReadAscii(path.c_str(), 0));
        EXPECT_TRUE(reloaded.IsSame(&thing));
        for (uint32_t i = 0; i < thing.GetNumProperties(); ++i) {
            const CProperty* p = thing.GetClassInfo()->GetProperty(i);
            if (!p->IsSame(InstanceDataOf(&reloaded), InstanceDataOf(&thing), p))
                ADD_FAILURE() << p->GetName() << " differs after reading " << *after;
        }
    }

    void ExpectOnlyTheEditedLinesDiffer(const std::string& before, const std::string& after) {
        EXPECT_NE(before, after);
        // Part and Values can be followed by a braced block, and Without drops that block along
        // with their line. Every other line must match exactly after carriage returns are
        // stripped.
        const std::set<std::string> edited = {"Delay", "Name", "Active", "Part", "Tint", "Values"};
        EXPECT_EQ(Without(before, edited), Without(after, edited));
        // Each edited property's line is there in the new text.
        for (const char* line : {"\tDelay=12.5", "\tName=Gate", "\tActive=1", "\tTint=10,200,30"})
            EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
    }

    // The fixture creates a fresh object for each case, and SetUp resets it.
    CEveryKindThing thing;
};

TEST_F(EveryKindEditor, EveryKindEditedThroughTheEventPumpSavesOnlyTheEditedLines) {
    std::string before, after;
    EditEveryKindAndSave(&before, &after);
    ExpectOnlyTheEditedLinesDiffer(before, after);
}

// The German locale, made once into a folder of the test home's own from the
// system's locale sources (the "locales" package), so the case needs no
// locale generated for the whole machine. Answers the folder for LOCPATH, or
// an empty string when it cannot be made.
std::string GermanLocaleFolder() {
    // With no HOME there is nowhere to build the locale, so the case gets the empty answer and
    // fails its assertion.
    const char* home = getenv("HOME");
    if (!home)
        return "";
    const std::filesystem::path folder = std::filesystem::path(home) / "locales";
    const std::filesystem::path made = folder / "de_DE.UTF-8";
    // A locale made by an earlier run is reused; LC_NUMERIC is the file whose presence marks it
    // complete.
    if (!std::filesystem::exists(made / "LC_NUMERIC")) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        // Made beside and renamed, so test programs run side by side never see half a locale.
        const std::filesystem::path part = folder / ("de_DE.UTF-8." + std::to_string(getpid()));
        // localedef's output is discarded. A non-zero exit status, or a folder without LC_NUMERIC,
        // counts as failure.
        const std::string command = "localedef -i de_DE -f UTF-8 '" + part.string() + "' >/dev/null 2>&1";
        if (system(command.c_str()) != 0 || !std::filesystem::exists(part / "LC_NUMERIC"))
            return "";
        // If another process has already put its copy in place, the rename fails (the error is
        // ignored) and remove_all deletes this process's copy. After a successful rename, nothing
        // is left at part to remove.
        std::filesystem::rename(part, made, ignored);
        std::filesystem::remove_all(part, ignored);
    }
    return folder.string();
}

// The process's locale and LOCPATH, put back when the case ends however it ends.
struct CLocaleScope {
    // The strings returned by setlocale and getenv are copied, because a later setlocale or setenv
    // can overwrite or free them.
    CLocaleScope() : m_Locale(setlocale(LC_ALL, nullptr)), m_HadPath(getenv("LOCPATH") != nullptr) {
        if (m_HadPath)
            m_Path = getenv("LOCPATH");
    }
    ~CLocaleScope() {
        setlocale(LC_ALL, m_Locale.c_str());
        if (m_HadPath)
            setenv("LOCPATH", m_Path.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    std::string m_Locale, m_Path;
    bool        m_HadPath;
};

TEST_F(EveryKindEditor, UnderAGermanLocaleTypedDecimalsStillReadWithAPoint) {
    CLocaleScope scope;
    const std::string folder = GermanLocaleFolder();
    ASSERT_NE(folder, "") << "localedef could not make de_DE.UTF-8 (the \"locales\" package)";
    // LOCPATH must be set before setlocale, so the C library looks in the made folder for
    // de_DE.UTF-8.
    setenv("LOCPATH", folder.c_str(), 1);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 made in " << folder << " did not load";
    // Without a comma as the decimal point the case would prove nothing, so it stops here.
    ASSERT_STREQ(localeconv()->decimal_point, ",") << "a locale whose decimals take a comma";
    std::string before, after;
    EditEveryKindAndSave(&before, &after);
    // The old locale is restored before the texts are compared; the scope restores it again when
    // the case ends.
    setlocale(LC_ALL, scope.m_Locale.c_str());
    ExpectOnlyTheEditedLinesDiffer(before, after);
}

// The pages under the shipped theme: numbers with units and special values;
// texts, boxes, points, an object with its comment above its button, an
// empty reference, a class, a colour and a script target; an array and a set
// of flags.
class EveryKindEditorPicture : public EveryKindEditor {
protected:
    // Values are filled in so every page has something to show. The part gets the Comment dynamic
    // property, added with its default and then set from text. Keep saves the file that Escape
    // later overwrites.
    CObjectEditor* OpenThemed() {
        CSkinTheme* theme = UseBrixelonTheme();
        EXPECT_NE(theme, nullptr);
        Screen()->SetSkinTheme(theme);
        thing.m_Name = "Gate";
        thing.m_Delay = 12.5f;
        thing.m_pPart = new CKindTestCog;
        const CProperty* comment =
            CObject::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("Comment");
        comment->SetValueFromAscii(thing.m_pPart->AddWithDefaultValue(comment), "Turns the gate", nullptr);
        thing.m_pKind = CKindTestCog::SGetClassInfo();
        thing.m_Tint.SetFast(230, 140, 40, 255);
        Keep(0, &thing, "Every.Kind.txt");
        CObjectEditor* editor = Open(&thing, &thing);
        editor->SetPosAndSize(20, 20, 600, 500);
        Screen()->ActivateChild(editor);
        Tick();
        return editor;
    }
};

TEST_F(EveryKindEditorPicture, EveryPageUnderTheShippedTheme) {
    CObjectEditor* editor = OpenThemed();
    struct { const char* page; const char* golden; } pages[] = {
        {"Numbers", "tests/editors/golden/every_kind_numbers.png"},
        {"General", "tests/editors/golden/every_kind_general.png"},
        {"Lists", "tests/editors/golden/every_kind_lists.png"},
    };
    for (const auto& p : pages) {
        ShowPage(p.page);
        Draw();
        // The editor was placed at 20,20, so that is where the cut starts. An empty string from
        // the comparison means the picture matched.
        EXPECT_EQ(CompareWithGolden(Cut(20, 20, editor->GetWidth(), editor->GetHeight()), p.golden), "") << p.page;
    }
}

// Typing into the editor in a real window under Xvfb.
class EveryKindEditorUnderXvfb : public EveryKindEditorPicture {};

TEST_F(EveryKindEditorUnderXvfb, TypedValuesReachTheObjectAndEscapeSavesThem) {
    BRIX_RUN_UNDER_XVFB("EveryKindEditorUnderXvfb.*");
    // The 16-bit default depth is set before the real screen opens.
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    // This turns on SDL's unicode translation, so key events from the real window carry the typed
    // character.
    SDL_EnableUNICODE(1);
    Screen()->SetDestFrame(screen);
    OpenThemed();
    ShowPage("Numbers");
    TypeInto(static_cast<CFloatSpinPropertyEditor*>(Row("Delay"))->GetSpin()->GetEdit(), "7.5");
    ShowPage("General");
    TypeInto(static_cast<CTextPropertyEditor*>(Row("Name"))->GetEdit(), "Door");
    // Spin 0 is the red part of the tint: the 230 set by OpenThemed becomes 99.
    TypeInto(static_cast<CColorPropertyEditor*>(Row("Tint"))->GetSpin(0)->GetEdit(), "99");
    EXPECT_EQ(thing.m_Delay, 7.5f);
    EXPECT_STREQ(thing.m_Name.GetCharPtr(), "Door");
    EXPECT_EQ(thing.m_Tint.GetRed(), 99u);

    // The screen is cleared to the same colour that DrawOffTheScreen uses below, so both pictures
    // share their background.
    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-every-kind-editor"), "");
    // The window shows what the tree draws off the screen.
    CFrame drawn;
    DrawOffTheScreen(Screen(), CColor(24, 28, 36, 255), &drawn);
    // The two pictures are compared within kRealWindowTolerance instead of exactly.
    EXPECT_EQ(CompareFrames(&drawn, &window, kRealWindowTolerance), "");
    // The typed name shows in the window: the field holds more than its background.
    const CRect& field = static_cast<CTextPropertyEditor*>(Row("Name"))->GetEdit()->GetVisibleScreenRect();
    std::set<uint32_t> colours;
    // The sample starts 2 pixels inside the field and is 40 pixels wide. More than two distinct
    // colours there means glyphs were drawn over the background.
    for (int y = field.top + 2; y < field.bottom - 2; ++y)
        for (int x = field.left + 2; x < field.left + 40; ++x) {
            CColor c;
            window.PPoint(x, y, &c);
            colours.insert(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue());
        }
    EXPECT_GT(colours.size(), 2u);

    // Index 0 is the slot that Keep(0, …) saved to in OpenThemed. It is read before Escape saves
    // over the file.
    const std::string path = CTestFiles::Get().m_Paths[0];
    Key(SDLK_ESCAPE, 27);
    EXPECT_EQ(Open(), nullptr);
    CEveryKindThing reloaded;
    ASSERT_TRUE(reloaded.ReadAscii(path.c_str(), 0));
    EXPECT_TRUE(reloaded.IsSame(&thing));
    // The screen is pointed back at the fixture's frame, so later cases draw off-screen again.
    Screen()->SetDestFrame(Frame());
}

} // namespace
