#include "exchange/integradordocumentos.h"

#include "platform/cp1252.h"

#include <QDate>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace integrador {

namespace {

// data, hora, accessionNumber, pacientId, nome, tipoExame: the tail both
// outgoing documents share, in this order.
void EscreveCampos(QXmlStreamWriter& w, const TCamposIntegrador& c, TDateTime agora)
{
    w.writeTextElement(QStringLiteral("data"), datahora::FormataData(agora));
    w.writeTextElement(QStringLiteral("hora"), datahora::FormataHora(agora));
    w.writeTextElement(QStringLiteral("accessionNumber"), QString::number(c.AccessionNumber));
    w.writeTextElement(QStringLiteral("pacientId"), QString::number(c.PacientId));
    w.writeTextElement(QStringLiteral("nome"), c.Nome);
    w.writeTextElement(QStringLiteral("tipoExame"), QString::number(c.TipoExame));
}

template <typename F> QByteArray Documento(const QString& raiz, F corpo)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(raiz);
    corpo(w);
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

// The text of the element just opened; false when it holds anything but
// text (child elements, unresolved entities). Leaves the reader on its end.
bool LeSoTexto(QXmlStreamReader& r, QString& texto)
{
    bool soTexto = true;
    int profundidade = 1;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            soTexto = false;
            ++profundidade;
            break;
        case QXmlStreamReader::EndElement:
            if (--profundidade == 0)
                return soTexto;
            break;
        case QXmlStreamReader::Characters:
            if (profundidade == 1)
                texto += r.text();
            break;
        case QXmlStreamReader::EntityReference:
            soTexto = false;
            break;
        default:
            break;
        }
    }
    return false;
}

bool LeInteiro(const QHash<QString, QString>& valores, const QString& nome, int ausente, int& destino)
{
    const auto it = valores.constFind(nome);
    if (it == valores.cend()) {
        destino = ausente;
        return true;
    }
    bool ok = false;
    destino = it->toInt(&ok, 10);
    return ok;
}

} // namespace

QByteArray DocumentoLaudo(const TCamposIntegrador& campos, const QByteArray& laudo, TDateTime agora)
{
    return Documento(QStringLiteral("laudo"), [&](QXmlStreamWriter& w) {
        EscreveCampos(w, campos, agora);
        w.writeStartElement(QStringLiteral("conteudo"));
        w.writeAttribute(QStringLiteral("formato"), QStringLiteral("rtf"));
        w.writeCDATA(cp1252::Decodifica(laudo));
        w.writeEndElement();
    });
}

QByteArray DocumentoStatus(const TCamposIntegrador& campos, const QString& aplicativo, int status,
                           TDateTime agora)
{
    return Documento(QStringLiteral("status"), [&](QXmlStreamWriter& w) {
        w.writeTextElement(QStringLiteral("app"), aplicativo.toLower());
        w.writeTextElement(QStringLiteral("status"), QString::number(status));
        EscreveCampos(w, campos, agora);
    });
}

TQuadro AvaliaQuadro(const QByteArray& recebido)
{
    QXmlStreamReader r(recebido);
    int profundidade = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return TQuadro::Invalido;
        case QXmlStreamReader::StartElement:
            ++profundidade;
            break;
        case QXmlStreamReader::EndElement:
            if (--profundidade == 0)
                return TQuadro::Completo;
            break;
        default:
            break;
        }
    }
    return r.error() == QXmlStreamReader::PrematureEndOfDocumentError ? TQuadro::Incompleto
                                                                       : TQuadro::Invalido;
}

TTipoDocumento LeDocumento(const QByteArray& documento, TCamposIntegrador& pedido)
{
    QXmlStreamReader r(documento);
    while (!r.atEnd() && !r.isStartElement()) {
        if (r.readNext() == QXmlStreamReader::DTD)
            return DocumentoOutro;
    }
    if (r.hasError() || !r.isStartElement())
        return DocumentoOutro;
    const QString raiz = r.qualifiedName().toString();
    const bool status = raiz.compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0;
    const bool exame = raiz.compare(QLatin1String("EXAME"), Qt::CaseInsensitive) == 0;
    if (!status && !exame)
        return DocumentoOutro;

    // Each child's first occurrence; one holding nothing but text (blanks
    // around it dropped) counts, any other is taken as absent.
    QHash<QString, QString> valores;
    QHash<QString, bool> vistos;
    bool fechado = false;
    while (!r.atEnd() && !fechado) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString nome = r.qualifiedName().toString();
            QString texto;
            const bool soTexto = LeSoTexto(r, texto);
            if (!vistos.contains(nome)) {
                vistos.insert(nome, true);
                texto = texto.trimmed();
                if (soTexto && !texto.isEmpty())
                    valores.insert(nome, texto);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            fechado = true;
            break;
        default:
            break;
        }
    }
    if (!fechado || r.hasError())
        return DocumentoOutro;
    if (status)
        return DocumentoStatusPedido;

    TCamposIntegrador novo;
    novo.Nome = valores.value(QStringLiteral("nome"));
    if (novo.Nome.isEmpty())
        return DocumentoOutro;
    novo.Sexo = valores.value(QStringLiteral("sexo"));
    if (!novo.Sexo.startsWith(u'M') && !novo.Sexo.startsWith(u'F'))
        return DocumentoOutro;
    const QString nascimento = valores.value(QStringLiteral("dataNascimento"));
    const QDate data = QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy"));
    if (nascimento.size() != 10 || !data.isValid())
        return DocumentoOutro;
    novo.DataNascimento = datahora::DeQDate(data);
    if (!LeInteiro(valores, QStringLiteral("accessionNumber"), 0, novo.AccessionNumber)
        || !LeInteiro(valores, QStringLiteral("tipoExame"), -1, novo.TipoExame)
        || !LeInteiro(valores, QStringLiteral("pacientId"), 0, novo.PacientId)
        || !LeInteiro(valores, QStringLiteral("peso"), 0, novo.Peso)
        || !LeInteiro(valores, QStringLiteral("altura"), 0, novo.Altura))
        return DocumentoOutro;
    pedido = novo;
    return DocumentoExame;
}

} // namespace integrador
