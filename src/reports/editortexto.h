#pragma once
// The rich edit the report-text controller works on: its document and its
// selection. The page hands over its text edit; without one the controller
// keeps a document and a cursor of its own, which is what tests drive.
#include <QTextCursor>
#include <QTextDocument>

class TEditorTexto {
public:
    virtual ~TEditorTexto() = default;
    virtual QTextDocument& Documento() = 0;
    // The selection: anchor and caret.
    virtual QTextCursor Cursor() const = 0;
    virtual void AjustaCursor(const QTextCursor& cursor) = 0;
    virtual void Foca() {}
    // Scrolls the caret into view.
    virtual void MostraCursor() {}
};

// A document with a selection and no window.
class TEditorDocumento : public TEditorTexto {
public:
    TEditorDocumento() : m_cursor(&m_documento) {}
    QTextDocument& Documento() override { return m_documento; }
    QTextCursor Cursor() const override { return m_cursor; }
    void AjustaCursor(const QTextCursor& cursor) override { m_cursor = cursor; }

private:
    QTextDocument m_documento;
    QTextCursor m_cursor;
};
