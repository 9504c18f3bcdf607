/*
 * Sends each clipboard request to the first child alone, answering false without one, and on a
 * tool-tip query clears the screen tip and reports it handled.
 */
#include "windows/SolidWindow.h"

bool CJSolidWindow::Cut(CClipboardQueryType query) {
    return m_pFirstChild ? m_pFirstChild->Cut(query) : false;
}

bool CJSolidWindow::Copy(CClipboardQueryType query) {
    return m_pFirstChild ? m_pFirstChild->Copy(query) : false;
}

bool CJSolidWindow::Paste(CClipboardQueryType query) {
    return m_pFirstChild ? m_pFirstChild->Paste(query) : false;
}

bool CJSolidWindow::Delete(CClipboardQueryType query) {
    return m_pFirstChild ? m_pFirstChild->Delete(query) : false;
}

bool CJSolidWindow::UpdateToolTip(const CPoint*) {
    SetScreenToolTip(kToolTipToDisplayWindow, CJString(), -1, -1);
    return true;
}
