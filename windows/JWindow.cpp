#include "windows/JWindow.h"

CJWindow::CJWindow(CJWindow* parent, const char* title)
    : m_Title(title), m_Pos(0, 0, 0, 0), m_Visible(true), m_MarkedForClose(false), m_pParent(nullptr),
      m_pFirstChild(nullptr), m_pLastChild(nullptr), m_pNextSibling(nullptr), m_pPrevSibling(nullptr) {
    if (parent)
        parent->AddChild(this);
}

CJWindow::~CJWindow() {
    while (m_pFirstChild)
        delete m_pFirstChild;                           // each leaves this list as it goes
    if (m_pParent)
        m_pParent->RemoveChild(this);
}

void CJWindow::AddChild(CJWindow* child) {
    if (child->m_pParent)
        child->m_pParent->RemoveChild(child);
    child->m_pParent = this;
    child->m_pPrevSibling = nullptr;
    child->m_pNextSibling = m_pFirstChild;
    if (m_pFirstChild)
        m_pFirstChild->m_pPrevSibling = child;
    else
        m_pLastChild = child;
    m_pFirstChild = child;
}

void CJWindow::RemoveChild(CJWindow* child) {
    if (child->m_pParent != this)
        return;
    (child->m_pPrevSibling ? child->m_pPrevSibling->m_pNextSibling : m_pFirstChild) = child->m_pNextSibling;
    (child->m_pNextSibling ? child->m_pNextSibling->m_pPrevSibling : m_pLastChild) = child->m_pPrevSibling;
    child->m_pParent = child->m_pNextSibling = child->m_pPrevSibling = nullptr;
}

uint32_t CJWindow::GetNumChildren() const {
    uint32_t count = 0;
    for (const CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        ++count;
    return count;
}

void CJWindow::Update(float seconds) {
    for (CJWindow* child = m_pFirstChild; child;) {
        CJWindow* const next = child->m_pNextSibling;   // a child may close itself
        child->Update(seconds);
        child = next;
    }
    if (m_MarkedForClose)
        Close();
}

void CJWindow::Draw(CFrameInterface* target) {
    for (CJWindow* child = m_pLastChild; child; child = child->m_pPrevSibling)
        if (child->m_Visible)
            child->Draw(target);
}

bool CJWindow::ParentNotify(CJWindow*, CNotifyMessage) {
    return false;
}

void CJWindow::Close() {
    delete this;
}
