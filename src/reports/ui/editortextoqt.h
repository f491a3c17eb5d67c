#pragma once
// A text edit as the report-text controller's editor: its document and its
// selection, focus and scrolling.
#include "reports/editortexto.h"

#include <QTextEdit>

class TEditorTextoQt : public TEditorTexto {
public:
    explicit TEditorTextoQt(QTextEdit* edit) : m_edit(edit) {}
    QTextDocument& Documento() override { return *m_edit->document(); }
    QTextCursor Cursor() const override { return m_edit->textCursor(); }
    void AjustaCursor(const QTextCursor& cursor) override { m_edit->setTextCursor(cursor); }
    void Foca() override { m_edit->setFocus(); }
    void MostraCursor() override { m_edit->ensureCursorVisible(); }

private:
    QTextEdit* m_edit;
};
