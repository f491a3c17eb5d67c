#pragma once
// The XML documents of the integration with an ordering application: the
// report ("laudo") and status ("status") documents this program sends, the
// reading of what arrives ("STATUS" requests and "EXAME" orders), and where a
// document arriving in pieces on a connection stands.
#include "platform/datahora.h"

#include <QByteArray>
#include <QString>

// The message fields: the order read last, or what the next report or status
// carries.
struct TCamposIntegrador {
    QString Nome;
    QString Sexo;
    TDateTime DataNascimento = 0;
    int PacientId = 0;
    int AccessionNumber = 0;
    int Altura = 0;
    int Peso = 0;
    int TipoExame = -1;
};

namespace integrador {

// UTF-8 documents; "data" and "hora" are those of 'agora'. The report's
// bytes are rich text in the Windows code page, written as one CDATA text
// (a "]]>" inside it splits the section, as XML requires). Characters XML
// 1.0 cannot hold are left out: the document is always well-formed.
QByteArray DocumentoLaudo(const TCamposIntegrador& campos, const QByteArray& laudo, TDateTime agora);
QByteArray DocumentoStatus(const TCamposIntegrador& campos, const QString& aplicativo, int status,
                           TDateTime agora);

enum class TQuadro {
    Incompleto, // the root element has not closed yet
    Completo,   // the root element closed; anything after it is ignored
    Invalido,   // not well-formed, or with a document type declaration
};
TQuadro AvaliaQuadro(const QByteArray& recebido);

// The same for a document arriving in pieces: each piece is scanned once,
// where its markup stands (tags and their nesting, quotes, comments, CDATA,
// processing instructions), so the work grows with the document's size
// however it is cut. Once the root closes, the document up to there is
// parsed once more as a whole.
class TQuadroIncremental {
public:
    TQuadro Acrescenta(QByteArrayView pedaco);
    TQuadro Estado() const { return m_estado; }
    // The bytes given so far, up to the end of the root once it closed.
    const QByteArray& Documento() const { return m_documento; }
    // Bytes scanned so far: the work a document cost, whatever its pieces.
    qint64 Examinados() const { return m_examinados; }

private:
    enum class TLugar {
        Texto, Menor, NomeAbertura, Atributos, AspasSimples, AspasDuplas, Barra, NomeFechamento, FimFechamento,
        Exclamacao, InicioComentario, Comentario, InicioCdata, Cdata, Instrucao
    };
    TQuadro Passo(char c);
    TQuadro Fecha();
    // Inside a comment or CDATA: its end is two 'marca' (or more) and ">".
    TQuadro FimDeSecao(char c, char marca);

    TQuadro m_estado = TQuadro::Incompleto;
    TLugar m_lugar = TLugar::Texto;
    QByteArray m_documento;
    QByteArray m_nome;
    QList<QByteArray> m_abertos;
    int m_contagem = 0; // dashes, brackets or the question mark just seen; CDATA prefix matched
    qint64 m_examinados = 0;
};

enum TTipoDocumento { DocumentoStatusPedido = 1, DocumentoExame = 2, DocumentoOutro = 3 };

// Reads a received document. An order is read into a fresh record and
// counts only when complete: "nome" not blank, "sexo" starting with M or F,
// "dataNascimento" as "dd/mm/yyyy", every number present converting (absent
// ones are 0, "tipoExame" -1); 'pedido' is filled only then.
TTipoDocumento LeDocumento(const QByteArray& documento, TCamposIntegrador& pedido);

} // namespace integrador
