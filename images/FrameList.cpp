#include "images/FrameList.h"

CFrameList DefaultFrameList;
CFrameList UiTextureFrameList;

CFrameList::CFrameList(CClassInfo* frameClass)
    : m_pFrameClass(frameClass ? frameClass : CFrame::SGetClassInfo()) {}

CFrameList::CFrameList(const char* listName, const char* autoBuildPath, CClassInfo* frameClass)
    : CObjectArrayTemplate<CFrame, CFrame>(listName, autoBuildPath),
      m_pFrameClass(frameClass ? frameClass : CFrame::SGetClassInfo()) {}

CFrame* CFrameList::Load(const char* folder, const char* file, CFrame**) {
    return CFrame::NewAndLoadAndBuildIfRequired(folder, file, &m_StartingFilter, true, 0, m_pFrameClass);
}

void CFrameList::SetFrameClass(CClassInfo* frameClass) {
    m_pFrameClass = frameClass ? frameClass : CFrame::SGetClassInfo();
}

void CFrameList::SetStartingFrameFilter(const CFrameFilter* filter) {
    m_StartingFilter.RemoveAll();
    if (filter) {
        filter->Copy(&m_StartingFilter);
    }
}

CReferenceFrameList::~CReferenceFrameList() {
    // Before the template's destructor, which would destroy the shared items.
    FreeList();
}

void CReferenceFrameList::Set(const CFrameList* other) {
    FreeList();
    m_BuildPending = 0;
    CFrameList* source = const_cast<CFrameList*>(other);
    const uint32_t count = source->GetNumItems();
    for (uint32_t i = 0; i < count; ++i)
        if (CItem* item = source->GetObjectArrayItem(i))
            m_Items.Add(item);
    SetSorted(true);
}

void CReferenceFrameList::FreeList() {
    m_Items.RemoveAll();
}
