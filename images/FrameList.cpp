/*
 * Frame lists build each frame through a starting filter chain, taken once from the default chain
 * unless set, and give every load fresh clones of its filters. Reference lists keep another list's
 * item records beside a parallel array of source indices, and send each load back to that source
 * list.
 */
#include "images/FrameList.h"

#include <cstring>

CFrameList DefaultFrameList;
CFrameList UiTextureFrameList;

// A null frame class falls back to CFrame; the starting chain stays unset until the first frame is
// built.
CFrameList::CFrameList(CClassInfo* frameClass)
    : m_pFrameClass(frameClass ? frameClass : CFrame::SGetClassInfo()), m_StartingFilterSet(0) {}

CFrameList::CFrameList(const char* listName, const char* autoBuildPath, CClassInfo* frameClass)
    : CObjectArrayTemplate<CFrame, CFrame>(listName, autoBuildPath),
      m_pFrameClass(frameClass ? frameClass : CFrame::SGetClassInfo()), m_StartingFilterSet(0) {}

CFrame* CFrameList::Load(const char* folder, const char* file, CFrame**) {
    // The list's "!None" entry stands for no picture: asked for again and again
    // (it is never kept, being none), it answers without reading its file.
    if (std::strcmp(file, "!None") == 0)
        return nullptr;
    // Each frame gets clones of its own: filters with state never share them.
    CFrameFilter chain;
    GetStartingFrameFilter(&chain);
    return CFrame::NewAndLoadAndBuildIfRequired(folder, file, &chain, true, 0, m_pFrameClass);
}

// The default chain is copied only while the chain is unset, so later changes to the default chain
// never reach a list that already took its copy.
void CFrameList::GetStartingFrameFilter(CFrameFilter* out) {
    if (!m_StartingFilterSet) {
        m_StartingFilter.RemoveAll();
        CFrame::GetDefaultFilter()->Copy(&m_StartingFilter);
        m_StartingFilterSet = 1;
    }
    for (const CFrameFilter* filter = m_StartingFilter.GetNext(); filter; filter = filter->GetNext())
        out->Add(filter->Clone());
}

CImageBrowserItemBridgeFactory CFrameList::sm_BrowserFactory = nullptr;

// Returning the previous factory lets a caller put it back later.
CImageBrowserItemBridgeFactory CFrameList::SetBrowserFactory(CImageBrowserItemBridgeFactory factory) {
    const CImageBrowserItemBridgeFactory previous = sm_BrowserFactory;
    sm_BrowserFactory = factory;
    return previous;
}

CImageBrowserItemBridge* CFrameList::CreateImageBrowser(uint32_t index) {
    // Delayed setup runs first so the factory is handed the list's built tree.
    DoDelayedSetupNowIfNotDoneAlready();
    return sm_BrowserFactory ? sm_BrowserFactory(GetVirtualTree(), index) : nullptr;
}

void CFrameList::SetFrameClass(CClassInfo* frameClass) {
    m_pFrameClass = frameClass ? frameClass : CFrame::SGetClassInfo();
}

// With null the flag drops to 0, so the next GetStartingFrameFilter copies the default chain
// afresh.
void CFrameList::SetStartingFrameFilter(const CFrameFilter* filter) {
    m_StartingFilter.RemoveAll();
    m_StartingFilterSet = filter ? 1 : 0;
    if (filter)
        filter->Copy(&m_StartingFilter);
}

CReferenceFrameList::~CReferenceFrameList() {
    // Before the template's destructor, which would destroy the shared items.
    FreeList();
}

// Only records that exist after preloading are kept, so slots close up: with source items 0, 1 and
// 2 and no record at 1, slot 1 maps to source index 2.
void CReferenceFrameList::Set(const CFrameList* source) {
    FreeList();
    m_BuildPending = 0;
    m_pSource = source;
    CFrameList* list = const_cast<CFrameList*>(source);
    const uint32_t count = list->GetNumItems();
    for (uint32_t i = 0; i < count; ++i) {
        list->PreloadItemNow(i);
        if (CItem* item = list->GetObjectArrayItem(i)) {
            m_Items.Add(item);
            m_SourceIndices.Add(i);
        }
    }
    SetSorted(true);
}

void CReferenceFrameList::Set(uint32_t slot, const CFrameList* source, uint32_t item) {
    m_pSource = source;
    if (slot >= m_Items.GetCount())
        SetSize(slot + 1);
    // The record itself, whether or not its frame is loaded yet.
    CFrameList* list = const_cast<CFrameList*>(source);
    list->DoDelayedSetupNowIfNotDoneAlready();
    m_Items[slot] = list->GetItemRecord(item);
    m_SourceIndices[slot] = item;
}

// Both arrays change together so each slot keeps its source index; new slots hold null and
// kArrayAbsent until Set fills them.
void CReferenceFrameList::SetSize(uint32_t count) {
    m_BuildPending = 0;
    if (m_Items.GetCount() >= count) {
        m_Items.SetNumItems(count);
        m_SourceIndices.SetNumItems(count);
        return;
    }
    while (m_Items.GetCount() < count) {
        m_Items.Add(nullptr);
        m_SourceIndices.Add(kArrayAbsent);
    }
}

// Slots out of range, still empty, or without a source list are skipped.
void CReferenceFrameList::Load(uint32_t slot) {
    if (slot < m_Items.GetCount() && m_Items[slot] && m_pSource)
        m_pSource->PreloadItemNow(m_SourceIndices[slot]);
}

void CReferenceFrameList::PreloadAllItemNow() const {
    if (!m_pSource)
        return;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i])
            m_pSource->PreloadItemNow(m_SourceIndices[i]);
}

// Only the shared pointers and indices go; the items stay with the source list.
void CReferenceFrameList::FreeList() {
    m_Items.RemoveAll();
    m_SourceIndices.RemoveAll();
}
