/*
 * Registers the font's page maker at start-up and fills in the page. Attatch picks the font from
 * the object or else from the edited object, adds the "Preview:" label, builds a character sheet
 * from that font and the pane's own font, and shows it in a picture window placed beside the
 * label. The editor owns the sheet; the picture window only shows it.
 */
#include "editors/FontEditor.h"

#include "drawing/Font.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "objects/CustomEditorMaker.h"
#include "windows/PictureWindow.h"
#include "windows/Static.h"

namespace {

constexpr unsigned int kCodes = 256;
constexpr int kCellsPerRow = 16;

void AddFontEditor(CObject*, CObjectEditor* editor) {
    editor->AddCustomEditor(new CFontEditor);
}

CKickStart s_InstallFontEditor([] { SetCustomEditorMaker(CFont::SGetClassInfo(), &AddFontEditor); });

int GlyphWidth(CFont* font, unsigned int code) {
    // A missing font or glyph counts as width 0, so a null font adds nothing to the cell width.
    const CFrame* glyph = font ? font->GetCharacter(code) : nullptr;
    return glyph ? int(glyph->GetWidth()) : 0;
}

// The glyph centred in the cell, its top line at y.
void DrawGlyph(CFrame* sheet, CFont* font, unsigned int code, int cellLeft, int cellWidth, int y) {
    CFrame* glyph = font ? font->GetCharacter(code) : nullptr;
    // Glyphs are skipped when the font has no blit type, since Blit is given that type.
    if (!glyph || !font->GetBlitType())
        return;
    // Centring example: a 12-pixel cell and a 7-pixel glyph put the glyph (12 - 7) / 2 = 2 pixels
    // in from the cell's left.
    sheet->Blit(glyph, cellLeft + (cellWidth - int(glyph->GetWidth())) / 2, y, font->GetBlitType());
}

} // namespace

CJWindow* AddPreviewLabel(CJWindow* pane, CJWindow* previous) {
    CJStatic* label = new CJStatic(pane, "Preview:");
    // Placed below the previous row's label, or at the top left when this is the pane's first row.
    pane->AddChild(label, previous ? kWinPosBelow : kWinPosTopLeft, previous, kNoCoordinate, kNoCoordinate, 0);
    label->SetJustification(kJustifyRight);
    if (previous)
        label->SetWidth(previous->GetWidth());
    return label;
}

CFontEditor::CFontEditor()
    : CCustomEditor("Load"), m_pEditedFont(nullptr), m_pPaneFont(nullptr), m_pPictureWindow(nullptr),
      m_pSheet(nullptr) {}

CFontEditor::~CFontEditor() {
    // The object editor frees its pages before its window tree, and draws nothing in between.
    delete m_pSheet;
}

int CFontEditor::GetCellWidth(CFont* edited, CFont* other) {
    int width = 0;
    for (unsigned int code = 0; code < kCodes; ++code) {
        const int a = GlyphWidth(edited, code);
        const int b = GlyphWidth(other, code);
        // Example: widest glyphs of 9 pixels in the edited font and 12 in the pane's font give a
        // 12-pixel cell, so the sheet is 192 pixels wide.
        width = a > width ? a : width;
        width = b > width ? b : width;
    }
    return width;
}

CFrame* CFontEditor::MakeCharacterSheet(CFont* edited, CFont* other) {
    const int cellWidth = GetCellWidth(edited, other);
    const int editedHeight = edited ? int(edited->GetHeight()) : 0;
    // A row holds both fonts stacked: heights of 10 and 14 make 24-pixel rows, so the sheet is 384
    // pixels tall.
    const int rowHeight = editedHeight + (other ? int(other->GetHeight()) : 0);
    CFrame* sheet = new CFrame;
    sheet->Initialize(uint32_t(cellWidth * kCellsPerRow), uint32_t(rowHeight * kCellsPerRow),
                      CFrame::GetDefaultGraphicBitDepth());
    sheet->Fill(CColor(0, 0, 0, 255));                  // opaque: white glyphs read on any page
    for (unsigned int code = 0; code < kCodes; ++code) {
        // Code 37 goes in column 37 % 16 = 5 and row 37 / 16 = 2.
        const int left = int(code % kCellsPerRow) * cellWidth;
        const int top = int(code / kCellsPerRow) * rowHeight;
        sheet->PSet(left, top, CFrameInterface::WHITE);
        DrawGlyph(sheet, edited, code, left, cellWidth, top);
        // The other font's glyph starts right under the edited font's line.
        DrawGlyph(sheet, other, code, left, cellWidth, top + editedHeight);
    }
    return sheet;
}

void CFontEditor::Attatch(CJWindow* pane, CJWindow* previous, CObject* object, CObject* edited) {
    m_pEditedFont = TemplateSafeCast<CFont>(object);
    // When neither object is a font the pointer stays null, and only the pane font's glyphs fill
    // the sheet.
    if (!m_pEditedFont)
        m_pEditedFont = TemplateSafeCast<CFont>(edited);
    m_pPaneFont = pane->GetFont();
    AddPreviewLabel(pane, previous);
    // Frees any sheet left from an earlier Attatch before a new one is made.
    delete m_pSheet;
    m_pSheet = MakeCharacterSheet(m_pEditedFont, m_pPaneFont);
    m_pPictureWindow = new CJPictureWindow(pane, m_pSheet, 0, 0);
    pane->AddChild(m_pPictureWindow, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
}
