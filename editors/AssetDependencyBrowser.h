#pragma once
// Who uses an asset and what it uses. Assets refer to one another through
// list index properties; the backward finder walks every object of every
// registered asset list for references to one item (the target), the forward
// finder walks one object for the registered assets it names. The asset
// dependency browser shows both for a target chosen from any asset list, and
// a double click on either table makes that entry the new target.
//
// A result line has four tab-separated columns: the list's name, the item's
// file name, the property (with its group) and the item's full name.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/TypedDynamicList.h"
#include "objects/Object.h"
#include "windows/FrameWindow.h"

class CJButton;
class CJComboBox;
class CJHeader;
class CJListBox;
class CListPropertyABC;
class CObjectFileArray;

// One result line of an asset list's item found through a property.
CJString MakeAssetDependencyLine(CObjectFileArray* list, uint32_t index, const CListPropertyABC* property);

class CAssetDependencyFinder : public CPropertyTreeSearchCallBack {
public:
    struct CItem {
        uint32_t            m_Index;                // the referring item
        CObjectFileArray*   m_pList;                // and its list
    };

                            CAssetDependencyFinder();

    // Loads and walks every object of every registered list; the system's
    // events are handled once before each list.
    void                    FindAllReferencesTo(CObjectFileArray* list, unsigned int index);
    void                    Clear();

    void                    ProcessObject(CObject*) override    {}
    void                    ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                     const CInstanceData* data) override;

    uint32_t                GetNumReferences() const            { return m_References.GetCount(); }
    const CItem&            GetReference(uint32_t i) const      { return m_References[i]; }
    CTypedDynamicList<unsigned int>& GetLines()                 { return m_Lines; }

private:
    CArrayPOD<CItem>        m_References;
    CTypedDynamicList<unsigned int> m_Lines;        // the same order; each line's data is its number
    CObjectFileArray*       m_pTargetList;
    uint32_t                m_TargetIndex;
    uint32_t                m_CurrentIndex;         // -1: none
    CObjectFileArray*       m_pCurrentList;
};

class CAssetForwardDependencyFinder : public CPropertyTreeSearchCallBack {
public:
    struct CItem {
        uint32_t            m_Index;                // the referred item
        CObjectFileArray*   m_pList;                // and its list
    };

    // Assets of registered lists only; item 0 of a list whose first name
    // begins with "!" (the list's placeholder) is no reference.
    void                    FindAllAssetReferencesIn(CObject* object);     // null: none
    void                    Clear();

    void                    ProcessObject(CObject*) override    {}
    void                    ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                     const CInstanceData* data) override;

    uint32_t                GetNumReferences() const            { return m_References.GetCount(); }
    const CItem&            GetReference(uint32_t i) const      { return m_References[i]; }
    CTypedDynamicList<unsigned int>& GetLines()                 { return m_Lines; }

private:
    CArrayPOD<CItem>        m_References;
    CTypedDynamicList<unsigned int> m_Lines;
};

class CAssetDependencyBrowserWindow : public CJFrameWindow {
public:
    explicit                CAssetDependencyBrowserWindow(const CJWindow* parent);
                            ~CAssetDependencyBrowserWindow() override;    // the column widths saved

    bool                    KeyDown(unsigned int key) override;
    void                    SetPos(const CRect* rect) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    // The target by the list's place among the registered asset lists, or by the list.
    void                    SelectedNewTargetAsset(unsigned int listIndex, unsigned int itemIndex);
    void                    SelectedNewTargetAsset(CObjectFileArray* list, unsigned int itemIndex);
    void                    SetDataSource();            // the list the list choice shows
    void                    NewTargetAssetSelected();   // both tables for the item list's selection
    void                    Edit();                     // the selected object to the object editor

    CJHeader*               GetUpperHeader() const      { return m_pUpperHeader; }
    CJListBox*              GetUpperList() const        { return m_pUpperList; }
    CJHeader*               GetLowerHeader() const      { return m_pLowerHeader; }
    CJListBox*              GetLowerList() const        { return m_pLowerList; }
    CJComboBox*             GetListChoice() const       { return m_pListChoice; }
    CJListBox*              GetItemList() const         { return m_pItemList; }
    CJButton*               GetEditButton() const       { return m_pEditButton; }
    CObjectFileArray*       GetCurrentList() const      { return m_pCurrentList; }
    CAssetDependencyFinder& GetBackwardFinder()         { return m_Backward; }
    CAssetForwardDependencyFinder& GetForwardFinder()   { return m_Forward; }

    static const char*      SettingsSection()           { return "Asset Dependency Browser"; }

private:
    CJHeader*               NewHeader();
    CJListBox*              NewTable(CJHeader* header, CTypedDynamicList<unsigned int>* lines);
    void                    ShowLines(CJListBox* table, CTypedDynamicList<unsigned int>* lines);

    CJHeader*               m_pUpperHeader;
    CJListBox*              m_pUpperList;               // who refers to the target
    CJHeader*               m_pLowerHeader;
    CJListBox*              m_pLowerList;               // what the target refers to
    CJComboBox*             m_pListChoice;              // over the registered asset lists
    CJListBox*              m_pItemList;                // the chosen list's items
    CJButton*               m_pEditButton;
    int32_t                 m_BottomGap;                // below the lower list, kept on resizing
    int32_t                 m_ButtonGap;                // 0 until construction is complete
    CObjectFileArray*       m_pCurrentList;
    CAssetDependencyFinder  m_Backward;
    CAssetForwardDependencyFinder m_Forward;
};
