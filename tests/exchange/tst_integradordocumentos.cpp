// The integration's documents and tables without sockets: what the report
// and status documents hold and in which order, how arriving bytes are
// framed, how an order is read, the error texts, the peers let in and the
// status panel's texts.
#include "ambiente.h"
#include "exchange/integrador.h"
#include "exchange/integradordocumentos.h"
#include "exchange/integradoreventos.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Checks both directions of the XML exchange on plain byte arrays. Outgoing report and status
// documents are built from the sample fields, then flattened by a small reader into root name,
// child order and texts, which the tests compare. Incoming bytes go through the framing check,
// whole and one byte at a time, then through the order reader, and finally from a file into the
// component's own fields. The remaining tests cover the component's settings and its static tables
// for errors, peers and panel texts. Most are table driven: a method ending in _data fills rows
// and its namesake runs once for each of them.
struct TLido {
    QString raiz;
    // Kept as a list because the order of the elements is part of what the tests compare; the hash
    // below loses it.
    QStringList filhos;
    // Text directly inside each child of the root, keyed by element name. A name that occurs twice
    // would have its texts joined under one key.
    QHash<QString, QString> textos;
    QString formato;
};

// Walks the document once with a depth counter: depth 1 is the root, depth 2 its children. Deeper
// elements only move the counter, so neither their names nor their texts reach the result.
TLido Le(const QByteArray& doc)
{
    TLido l;
    QXmlStreamReader r(doc);
    int prof = 0;
    QString atual;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // The counter rises before the test, so the root sees 1 and its children see 2. The
            // matching decrement at each end tag keeps siblings on the same level.
            if (++prof == 1) {
                l.raiz = r.name().toString();
            } else if (prof == 2) {
                atual = r.name().toString();
                l.filhos << atual;
                // Taken from whichever child carries the attribute, so the result alone does not
                // tell which element that was.
                if (r.attributes().hasAttribute(QStringLiteral("formato")))
                    l.formato = r.attributes().value(QStringLiteral("formato")).toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            --prof;
            break;
        case QXmlStreamReader::Characters:
            // Appended, not assigned, because the reader may hand over one element's text in
            // several pieces, as it can when the text spans two CDATA sections. Line breaks
            // between the children arrive at depth 1 and are skipped.
            if (prof == 2)
                l.textos[atual] += r.text();
            break;
        default:
            break;
        }
    }
    // The reader stops at the first error with the result half filled. Putting the parser's
    // message in the root name makes every later comparison of the root fail and print the reason.
    if (r.hasError())
        l.raiz = QStringLiteral("erro: ") + r.errorString();
    return l;
}

// The accents in the name exercise the encoding, and the differing numbers make two swapped fields
// visible.
TCamposIntegrador Campos()
{
    TCamposIntegrador c;
    c.Nome = QStringLiteral("João da Conceição");
    c.AccessionNumber = 4711;
    c.PacientId = 123;
    c.TipoExame = 0;
    return c;
}

// A fixed moment made by adding the date part and the time part into one value. Day and month
// differ and have one digit each, as do the minutes, so both a swapped order and a missing leading
// zero would show in the text.
TDateTime Agora()
{
    return datahora::CodificaData(2024, 3, 5) + datahora::CodificaHora(14, 7);
}

// Wraps a body in the declaration and an order root. Nothing follows the closing tag, which the
// byte-by-byte test relies on when it expects the last byte to complete the document.
QByteArray Pedido(const QByteArray& corpo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EXAME>" + corpo + "</EXAME>";
}

// A complete order that the reading table varies by replacing one fragment at a time. If a tag or
// value here changes, the replacements that search for it find nothing and those rows silently go
// on with the unmodified order.
const QByteArray kPedidoCompleto = "<nome>Maria Souza</nome><dataNascimento>02/01/1980</dataNascimento>"
                                   "<sexo>F</sexo><accessionNumber>55</accessionNumber><tipoExame>1</tipoExame>"
                                   "<pacientId>77</pacientId><peso>70</peso><altura>165</altura>";

} // namespace

// Qt Test finds the private slots through the meta-object and runs them itself, so a new test
// needs only to be declared here; nothing calls it by name.
class TstIntegradorDocumentos : public QObject {
    Q_OBJECT
private slots:
    void laudo()
    {
        // Rich text as stored: code-page bytes, both kinds of line break and
        // the one sequence a CDATA section cannot hold.
        const QByteArray rtf = "{\\rtf1\\ansi Press\xe3o alta\r\nlinha 2\n fim ]]> depois}";
        const QByteArray doc = integrador::DocumentoLaudo(Campos(), rtf, Agora());
        // Looked up in the raw bytes because the helper reader passes over the declaration without
        // recording it.
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const TLido l = Le(doc);
        QCOMPARE(l.raiz, QStringLiteral("laudo"));
        // Comparing the whole list makes a missing, extra or moved element fail, which separate
        // lookups by name would not detect.
        QCOMPARE(l.filhos, (QStringList{"data", "hora", "accessionNumber", "pacientId", "nome", "tipoExame",
                                        "conteudo"}));
        QCOMPARE(l.textos["data"], QStringLiteral("05/03/2024"));
        QCOMPARE(l.textos["hora"], QStringLiteral("14:07"));
        QCOMPARE(l.textos["accessionNumber"], QStringLiteral("4711"));
        QCOMPARE(l.textos["pacientId"], QStringLiteral("123"));
        QCOMPARE(l.textos["nome"], QStringLiteral("João da Conceição"));
        QCOMPARE(l.textos["tipoExame"], QStringLiteral("0"));
        QCOMPARE(l.formato, QStringLiteral("rtf"));
        // The text parses back as written (XML reads CR LF as LF).
        QCOMPARE(l.textos["conteudo"], cp1252::Decodifica(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The line breaks stand in the file as they were; "]]>" is split.
        QVERIFY(doc.contains("Press\xc3\xa3o alta\r\nlinha 2\n fim ]]]]><![CDATA[> depois}"));
        // The name must leave as UTF-8: the letter ã takes the two bytes C3 A3, not the single
        // code-page byte E3 that the report text had on input.
        QVERIFY(doc.contains("<nome>Jo\xc3\xa3o da Concei\xc3\xa7\xc3\xa3o</nome>"));
    }

    // A report text holding bytes XML 1.0 forbids still makes a document
    // that parses back: those bytes are left out, everything else stays.
    void laudoComBytesDeControle_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("texto");
        // The explicit length is needed because building from a plain literal would stop at the
        // first NUL. The text has 11 bytes including the inner NUL, so 12 also takes in the
        // literal's terminator, and both NULs have to vanish from the result.
        QTest::newRow("NUL") << QByteArray("{\\rtf1 a\0b}", 12) << QStringLiteral("{\\rtf1 ab}");
        // The space after the last escape is needed: b is a hexadecimal digit and would otherwise
        // be read as part of the escape. Three control bytes go and the space stays, leaving "a
        // b".
        QTest::newRow("0x01 e 0x0B") << QByteArray("{\\rtf1 a\x01\x0b\x1f b}") << QStringLiteral("{\\rtf1 a b}");
        QTest::newRow("tabulação e quebras ficam") << QByteArray("{\\rtf1 a\tb\r\nc}")
                                                   << QStringLiteral("{\\rtf1 a\tb\nc}");
    }
    void laudoComBytesDeControle()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, texto);
        TCamposIntegrador campos = Campos();
        // Puts a forbidden byte into an ordinary element too, so the filtering is checked outside
        // the CDATA content as well.
        campos.Nome = QStringLiteral("Ana\x01 Souza");
        const QByteArray doc = integrador::DocumentoLaudo(campos, rtf, Agora());
        const TLido l = Le(doc);
        QCOMPARE(l.raiz, QStringLiteral("laudo"));
        QCOMPARE(l.textos["conteudo"], texto);
        QCOMPARE(l.textos["nome"], QStringLiteral("Ana Souza"));
        // Checking the root is enough here, since a control byte left in the name would be a parse
        // error and turn the root into an error text.
        QCOMPARE(Le(integrador::DocumentoStatus(campos, QStringLiteral("Pressoria"), 2, Agora())).raiz,
                 QStringLiteral("status"));
    }

    void status()
    {
        const QByteArray doc = integrador::DocumentoStatus(Campos(), QStringLiteral("Pressoria"), 1, Agora());
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const TLido l = Le(doc);
        QCOMPARE(l.raiz, QStringLiteral("status"));
        QCOMPARE(l.filhos, (QStringList{"app", "status", "data", "hora", "accessionNumber", "pacientId", "nome",
                                        "tipoExame"}));
        // The application name goes in with a capital and is expected in lower case.
        QCOMPARE(l.textos["app"], QStringLiteral("pressoria"));
        // The status number passed to the builder appears unchanged as decimal text.
        QCOMPARE(l.textos["status"], QStringLiteral("1"));
        QCOMPARE(l.textos["nome"], QStringLiteral("João da Conceição"));
    }

    void quadro_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("esperado");
        // The enumerators travel through the table as int, so the enum needs no registration with
        // Qt's meta-type system. The test converts the result in the same way before comparing.
        const int inc = int(integrador::TQuadro::Incompleto);
        const int com = int(integrador::TQuadro::Completo);
        const int inv = int(integrador::TQuadro::Invalido);
        QTest::newRow("nada") << QByteArray() << inc;
        // A declaration alone is a valid beginning, so the answer is to wait for more bytes and
        // not to refuse.
        QTest::newRow("só a declaração") << QByteArray("<?xml version=\"1.0\"?>") << inc;
        QTest::newRow("raiz aberta") << QByteArray("<EXAME><nome>Jo") << inc;
        QTest::newRow("raiz vazia") << QByteArray("<STATUS/>") << com;
        QTest::newRow("pedido") << Pedido(kPedidoCompleto) << com;
        // The document ends with its root. What follows, even an unfinished tag, must not turn a
        // complete document into an incomplete or invalid one.
        QTest::newRow("bytes depois da raiz") << QByteArray("<STATUS></STATUS>\r\nlixo<") << com;
        QTest::newRow("lixo") << QByteArray("isto nao e xml\r\n") << inv;
        QTest::newRow("marcas cruzadas") << QByteArray("<a><b></a>") << inv;
        // A document type is refused even when its entity is declared and the rest is well formed,
        // so no entity from a peer is ever expanded; the next row does the same for one that
        // points to a file.
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE EXAME [<!ENTITY x \"y\">]><EXAME>&x;</EXAME>") << inv;
        QTest::newRow("doctype externo") << QByteArray("<!DOCTYPE EXAME SYSTEM \"file:///etc/passwd\"><EXAME/>")
                                         << inv;
        QTest::newRow("entidade sem declaração") << QByteArray("<EXAME>&x;</EXAME>") << inv;
    }
    void quadro()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, esperado);
        QCOMPARE(int(integrador::AvaliaQuadro(bytes)), esperado);
    }

    // However the document is cut, the framing says the same: incomplete
    // up to its last byte, then complete or invalid as for the whole; each
    // byte is scanned once.
    void quadroEmPedacos_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<int>("esperado");
        const int com = int(integrador::TQuadro::Completo);
        const int inv = int(integrador::TQuadro::Invalido);
        QTest::newRow("pedido") << Pedido(kPedidoCompleto) << com;
        // Invalid because of the < inside the second attribute, which XML does not allow in an
        // attribute value. The next row drops just that character and becomes complete, which
        // shows that > and the other kind of quote are accepted there.
        QTest::newRow("atributos com > e aspas")
            << QByteArray("<EXAME a=\"x>y\" b='<\"'><nome t=\"/\">A</nome></EXAME>") << inv;
        QTest::newRow("atributo com >") << QByteArray("<EXAME a=\"x>y\" b='\"'><nome t=\"/\">A</nome></EXAME>")
                                        << com;
        // Both comments hold text that looks like tags. Counting the first would leave the root
        // unclosed, and counting the second would close it too early.
        QTest::newRow("comentário com marcas") << QByteArray("<!-- <x> --><EXAME><!-- </EXAME> --><nome>A</nome>"
                                                             "</EXAME>")
                                               << com;
        // The closing tag inside CDATA is only text. The section ends in three brackets, so the
        // scanner has to accept the end mark after an extra bracket that belongs to the content.
        QTest::newRow("CDATA com marcas") << QByteArray("<EXAME><nome><![CDATA[</EXAME>]]]></nome></EXAME>")
                                          << com;
        // The > inside the instruction does not end it; only ?> does.
        QTest::newRow("instrução") << QByteArray("<?xml version=\"1.0\"?><?p a>b?><STATUS/>") << com;
        // The three mark bytes before the root are accepted and stay in the document that is
        // handed back.
        QTest::newRow("marca de ordem de bytes") << QByteArray("\xEF\xBB\xBF<STATUS/>") << com;
        QTest::newRow("nomes trocados") << QByteArray("<EXAME><nome></sexo></EXAME>") << inv;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE EXAME><EXAME/>") << inv;
        // Fed one byte at a time, this takes more than 60000 calls. A scanner that started again
        // from the first byte at each call would examine well over a billion bytes in total.
        QTest::newRow("60 KB de texto")
            << Pedido(kPedidoCompleto + "<obs>" + QByteArray(60000, 'a') + "</obs>") << com;
        // A hyphen followed by a space comes just before the real end of the comment, so a partial
        // match of the end mark has to be dropped and started again.
        QTest::newRow("60 KB de comentário")
            << Pedido(kPedidoCompleto + "<!-- " + QByteArray(60000, 'a') + " - -->") << com;
    }
    void quadroEmPedacos()
    {
        QFETCH(QByteArray, documento);
        QFETCH(int, esperado);
        // The whole-buffer function and the incremental scanner must give the same verdict on
        // every row, so the one serves as reference for the other.
        QCOMPARE(int(integrador::AvaliaQuadro(documento)), esperado);
        integrador::TQuadroIncremental q;
        int ultimo = -1;
        // Stops as soon as a verdict is reached. An invalid document may therefore end early, and
        // the index of the last byte fed is kept for the count below.
        for (qsizetype i = 0; i < documento.size() && q.Estado() == integrador::TQuadro::Incompleto; ++i) {
            q.Acrescenta(documento.mid(i, 1));
            ultimo = int(i);
        }
        QCOMPARE(int(q.Estado()), esperado);
        // The last index plus one is the number of bytes fed. A scanner that went over earlier
        // bytes again would report more than that.
        QCOMPARE(q.Examinados(), qint64(ultimo + 1));
        if (esperado == int(integrador::TQuadro::Completo)) {
            // Each complete row ends in >, so this expects the entire document and with it proves
            // that the verdict did not come before the final byte.
            QCOMPARE(q.Documento(), documento.left(documento.lastIndexOf('>') + 1));
            // Bytes after the root are no part of it.
            q.Acrescenta("lixo<");
            QCOMPARE(int(q.Estado()), esperado);
        }
    }

    void leitura_data()
    {
        QTest::addColumn<QByteArray>("documento");
        // Expected kind of document: 1 is a status query, 2 an order and 3 anything refused. The
        // columns after it are compared for kind 2 only; other rows fill them with placeholders.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sexo");
        QTest::addColumn<QDate>("nascimento");
        QTest::addColumn<QList<int>>("numeros"); // accession, tipo, pacientId, peso, altura

        const QList<int> nenhum;
        QTest::newRow("status") << QByteArray("<STATUS/>") << 1 << "" << "" << QDate() << nenhum;
        QTest::newRow("status minúsculo com conteúdo")
            << QByteArray("<status><qualquer>coisa</qualquer></status>") << 1 << "" << "" << QDate() << nenhum;
        QTest::newRow("pedido completo") << Pedido(kPedidoCompleto) << 2 << "Maria Souza" << "F"
                                         << QDate(1980, 1, 2) << QList<int>{55, 1, 77, 70, 165};
        // Blanks around values are trimmed, the word for the sex is kept as written and the leap
        // day is accepted. Absent numbers become 0, except the exam type, which becomes -1 because
        // 0 is a value the sample fields use.
        QTest::newRow("raiz minúscula, brancos, sem tipo nem peso")
            << QByteArray("<exame>\n  <nome> Ana </nome>\n  <sexo>Masculino</sexo>\n"
                          "  <dataNascimento>29/02/2000</dataNascimento>\n  <pacientId> 12 </pacientId>\n</exame>")
            << 2 << "Ana" << "Masculino" << QDate(2000, 2, 29) << QList<int>{0, -1, 12, 0, 0};
        QTest::newRow("vazios contam como ausentes")
            << Pedido("<nome>B</nome><sexo>M</sexo><dataNascimento>01/01/1990</dataNascimento><peso/>"
                      "<tipoExame></tipoExame>")
            << 2 << "B" << "M" << QDate(1990, 1, 1) << QList<int>{0, -1, 0, 0, 0};
        // A number wrapped in an inner element counts as absent, giving 0 and not 70, and the
        // order still stands. An inner element in the name, tested further down, refuses the whole
        // order.
        QTest::newRow("peso que não é só texto") << Pedido("<nome>B</nome><sexo>M</sexo><dataNascimento>01/01/1990"
                                                           "</dataNascimento><peso><kg>70</kg></peso>")
                                                 << 2 << "B" << "M" << QDate(1990, 1, 1) << QList<int>{0, -1, 0, 0, 0};
        // The constant is copied first because replace changes the array it is called on. Only the
        // value after the opening tag is exchanged, so the document stays well formed and it is
        // the number that gets it refused.
        QTest::newRow("pacientId x") << Pedido(QByteArray(kPedidoCompleto).replace("<pacientId>77", "<pacientId>x"))
                                     << 3 << "" << "" << QDate() << nenhum;
        // A decimal comma is not rounded or cut to 70; a number that does not parse in full
        // refuses the order.
        QTest::newRow("peso 70,5") << Pedido(QByteArray(kPedidoCompleto).replace("<peso>70", "<peso>70,5")) << 3
                                   << "" << "" << QDate() << nenhum;
        // The value is above 2147483647, the largest 32-bit int, and must be refused, not wrapped
        // into some other number.
        QTest::newRow("número grande demais")
            << Pedido(QByteArray(kPedidoCompleto).replace("<accessionNumber>55", "<accessionNumber>99999999999"))
            << 3 << "" << "" << QDate() << nenhum;
        QTest::newRow("sem nome") << Pedido(QByteArray(kPedidoCompleto).replace("<nome>Maria Souza</nome>", ""))
                                  << 3 << "" << "" << QDate() << nenhum;
        // An order still: its blank name is refused with a reason later.
        QTest::newRow("nome em branco") << Pedido(QByteArray(kPedidoCompleto).replace("Maria Souza", " \t ")) << 2
                                        << "" << "F" << QDate(1980, 1, 2) << QList<int>{55, 1, 77, 70, 165};
        QTest::newRow("nome vazio") << Pedido(QByteArray(kPedidoCompleto).replace("Maria Souza", "")) << 2 << ""
                                    << "F" << QDate(1980, 1, 2) << QList<int>{55, 1, 77, 70, 165};
        QTest::newRow("nome com elemento") << Pedido(QByteArray(kPedidoCompleto).replace("Maria Souza", "<b>M</b>"))
                                           << 3 << "" << "" << QDate() << nenhum;
        // The fragment occurs in both the opening and the closing tag, so the two still match.
        // Child names are case sensitive, although the root is also accepted in lower case.
        QTest::newRow("NOME em maiúsculas") << Pedido(QByteArray(kPedidoCompleto).replace("nome>", "NOME>")) << 3
                                            << "" << "" << QDate() << nenhum;
        QTest::newRow("sexo X") << Pedido(QByteArray(kPedidoCompleto).replace("<sexo>F", "<sexo>X")) << 3 << ""
                                << "" << QDate() << nenhum;
        QTest::newRow("data ISO") << Pedido(QByteArray(kPedidoCompleto).replace("02/01/1980", "1980-01-02")) << 3
                                  << "" << "" << QDate() << nenhum;
        // The pattern fits but the month has no such day, so the calendar is checked as well as
        // the format. The next row is a real day refused for lacking the leading zeros.
        QTest::newRow("31/02") << Pedido(QByteArray(kPedidoCompleto).replace("02/01/1980", "31/02/1980")) << 3
                               << "" << "" << QDate() << nenhum;
        QTest::newRow("2/1/1980") << Pedido(QByteArray(kPedidoCompleto).replace("02/01/1980", "2/1/1980")) << 3
                                  << "" << "" << QDate() << nenhum;
        QTest::newRow("outra raiz") << QByteArray("<PEDIDO><nome>x</nome></PEDIDO>") << 3 << "" << ""
                                    << QDate() << nenhum;
        QTest::newRow("lixo") << QByteArray("nada disso") << 3 << "" << "" << QDate() << nenhum;
        // The name is readable, but the root never closes, so nothing is taken from it.
        QTest::newRow("pedido incompleto") << QByteArray("<EXAME><nome>Maria</nome>") << 3 << "" << ""
                                           << QDate() << nenhum;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE STATUS><STATUS/>") << 3 << "" << "" << QDate()
                                 << nenhum;
    }
    void leitura()
    {
        QFETCH(QByteArray, documento);
        QFETCH(int, tipo);
        // Filled beforehand so that leftovers show. A refused document must leave both values
        // alone, while an order without a weight must replace the 80 with 0.
        TCamposIntegrador anterior;
        anterior.Nome = QStringLiteral("anterior");
        anterior.Peso = 80;
        TCamposIntegrador campos = anterior;
        QCOMPARE(int(integrador::LeDocumento(documento, campos)), tipo);
        if (tipo != 2) {
            // Nothing of a refused order is kept.
            QCOMPARE(campos.Nome, anterior.Nome);
            QCOMPARE(campos.Peso, 80);
            return;
        }
        QFETCH(QString, nome);
        QFETCH(QString, sexo);
        QFETCH(QDate, nascimento);
        QFETCH(QList<int>, numeros);
        QCOMPARE(campos.Nome, nome);
        QCOMPARE(campos.Sexo, sexo);
        QCOMPARE(datahora::ParaQDate(campos.DataNascimento), nascimento);
        QCOMPARE((QList<int>{campos.AccessionNumber, campos.TipoExame, campos.PacientId, campos.Peso,
                             campos.Altura}),
                 numeros);
    }

    // The component reads the received file into its fields only for a
    // complete order; a refused one leaves them as they were.
    void trata_xml()
    {
        // Supplies the data folder for this test; the path check below confirms that the
        // component's files land inside it.
        TAmbienteTeste amb;
        TIntegrador integrador;
        integrador.AjustaAplicativo(QStringLiteral("Pressoria"));
        const QString arquivo = integrador.ArquivoXML(QStringLiteral("recebido.xml"));
        QVERIFY(arquivo.startsWith(amb.PastaDados() + QStringLiteral("Integrador/")));
        // The file object is local to the lambda, so it is flushed and closed before the component
        // reads it. Opening for writing also truncates, which matters because the later orders are
        // shorter than the first.
        auto grava = [&](const QByteArray& b) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        grava(Pedido(kPedidoCompleto));
        QCOMPARE(integrador.TrataXML(arquivo), 2);
        QCOMPARE(integrador.Nome, QStringLiteral("Maria Souza"));
        QCOMPARE(integrador.Peso, 70);
        // Has no weight and no exam type. The 70 and the 1 from the order before must go back to 0
        // and -1, so one patient's values never carry over to the next.
        grava(Pedido("<nome>Ana</nome><sexo>F</sexo><dataNascimento>01/01/1990</dataNascimento>"));
        QCOMPARE(integrador.TrataXML(arquivo), 2);
        QCOMPARE(integrador.Peso, 0);
        QCOMPARE(integrador.TipoExame, -1);
        // The patient number does not parse, so the order is refused and the fields still hold the
        // second order's name.
        grava(Pedido("<nome>Bia</nome><sexo>F</sexo><pacientId>x</pacientId>"));
        QCOMPARE(integrador.TrataXML(arquivo), 3);
        QCOMPARE(integrador.Nome, QStringLiteral("Ana"));
        // A file that does not exist gives the same answer as a refused document.
        QCOMPARE(integrador.TrataXML(arquivo + QStringLiteral(".nao")), 3);
    }

    void propriedades()
    {
        TIntegrador i;
        QCOMPARE(i.Version(), QStringLiteral("1.0.1.7"));
        // The setter can be called, but the version reported stays the same.
        i.AlteraVersao(QStringLiteral("2.0"));
        QCOMPARE(i.Version(), QStringLiteral("1.0.1.7"));
        QCOMPARE(i.Aplicativo(), QStringLiteral("seuaplicativo"));
        QCOMPARE(i.TipoExame, -1);
        // Values just outside and far outside the range 1 to 65535. Each is ignored, so the ports
        // keep their default of 12340; the two calls after the checks then try both ends of the
        // range.
        for (int invalida : {0, -5, 65536, 70000}) {
            i.AlteraPortaLocal(invalida);
            i.AlteraPortaServer(invalida);
        }
        QCOMPARE(i.PortaLocal(), 12340);
        QCOMPARE(i.PortaServer(), 12340);
        i.AlteraPortaLocal(65535);
        i.AlteraPortaServer(1);
        QCOMPARE(i.PortaLocal(), 65535);
        QCOMPARE(i.PortaServer(), 1);
        i.AlteraIPServer(QString());
        QCOMPARE(i.IPServer(), QStringLiteral("127.0.0.1"));
        i.AlteraIPServer(QStringLiteral("10.0.0.9"));
        QCOMPARE(i.IPServer(), QStringLiteral("10.0.0.9"));
    }

    void erros_data()
    {
        QTest::addColumn<int>("erro");
        // What the connection was doing when the error came. It decides the text only for errors
        // that do not identify the operation by themselves.
        QTest::addColumn<int>("fase");
        // Expected text when the component acts as client, with the next column for the server
        // side; the test selects them with true and false.
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("servidor");
        using S = QAbstractSocket;
        const int outra = int(TIntegrador::TFaseSocket::Outra);
        const int envio = int(TIntegrador::TFaseSocket::Enviando);
        const int recepcao = int(TIntegrador::TFaseSocket::Recebendo);
        QTest::newRow("recusada") << int(S::ConnectionRefusedError) << outra
                                  << "Erro ao efetuar conexão com servidor." << "Erro ao efetuar conexão com cliente.";
        // A timeout is reported as a failed connection even in the sending phase, so the kind of
        // error is weighed before the phase. A close by the other side works the same way.
        QTest::newRow("prazo") << int(S::SocketTimeoutError) << envio << "Erro ao efetuar conexão com servidor."
                               << "Erro ao efetuar conexão com cliente.";
        QTest::newRow("host desconhecido") << int(S::HostNotFoundError) << outra << "" << "";
        QTest::newRow("fechada pelo outro lado") << int(S::RemoteHostClosedError) << envio
                                                 << "Erro ao desconectar do servidor." << "Erro ao desconectar o cliente.";
        // Here the phase decides: the same network error gives the sending text in this row and
        // the receiving text in the next.
        QTest::newRow("rede ao enviar") << int(S::NetworkError) << envio << "Erro ao enviar dados para o servidor."
                                        << "Erro ao enviar dados para o cliente.";
        QTest::newRow("rede ao receber") << int(S::NetworkError) << recepcao << "Erro ao receber dados do Servidor."
                                         << "Erro ao receber dados do cliente.";
        // Neither the error nor the phase points to an operation, so the general text is used for
        // both sides.
        QTest::newRow("endereço em uso") << int(S::AddressInUseError) << outra << "Erro desconhecido."
                                         << "Erro desconhecido.";
        QTest::newRow("desconhecido") << int(S::UnknownSocketError) << recepcao << "Erro ao receber dados do Servidor."
                                      << "Erro ao receber dados do cliente.";
    }
    void erros()
    {
        QFETCH(int, erro);
        QFETCH(int, fase);
        QFETCH(QString, cliente);
        QFETCH(QString, servidor);
        // Two steps, as the table needs: the socket error and phase are reduced to the component's
        // own error kind, and the text is then looked up from that kind for each side.
        const auto tipo = TIntegrador::ClassificaErro(QAbstractSocket::SocketError(erro), TIntegrador::TFaseSocket(fase));
        QCOMPARE(TIntegrador::MensagemErro(tipo, true), cliente);
        QCOMPARE(TIntegrador::MensagemErro(tipo, false), servidor);
    }

    // No row of the table above leads to this kind, so its two texts are checked directly.
    void aceitacao()
    {
        QCOMPARE(TIntegrador::MensagemErro(TIntegrador::TTipoErro::Aceitacao, true), QStringLiteral("Servidor rejeitou conexão."));
        QCOMPARE(TIntegrador::MensagemErro(TIntegrador::TTipoErro::Aceitacao, false), QStringLiteral("Cliente rejeitou conexão."));
    }

    void peers_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QStringList>("permitidos");
        QTest::addColumn<bool>("aceito");
        const QStringList servidor{"192.168.10.5"};
        // Loopback addresses are let in although the list does not hold them. The rows after it
        // cover another address of the loopback range, the IPv6 form and the IPv4 one mapped into
        // IPv6.
        QTest::newRow("loopback v4") << "127.0.0.1" << servidor << true;
        QTest::newRow("loopback 127.0.0.2") << "127.0.0.2" << servidor << true;
        QTest::newRow("loopback v6") << "::1" << servidor << true;
        QTest::newRow("loopback mapeado") << "::ffff:127.0.0.1" << servidor << true;
        QTest::newRow("o servidor") << "192.168.10.5" << servidor << true;
        // A socket listening on both protocols can report an IPv4 peer in mapped form, so that
        // form has to match the plain IPv4 entry in the list.
        QTest::newRow("o servidor mapeado") << "::ffff:192.168.10.5" << servidor << true;
        // Entries match as exact addresses, not as networks: a peer that differs only in the last
        // number is refused.
        QTest::newRow("vizinho") << "192.168.10.6" << servidor << false;
        QTest::newRow("outra rede") << "10.0.0.5" << servidor << false;
        QTest::newRow("v6 global") << "2001:db8::5" << servidor << false;
        QTest::newRow("servidor v6") << "2001:db8::5" << QStringList{"2001:db8::5"} << true;
        // With no server configured only loopback remains, so an address accepted a few rows above
        // is refused here.
        QTest::newRow("sem servidor") << "192.168.10.5" << QStringList{} << false;
        QTest::newRow("endereço nulo") << "" << servidor << false;
    }
    void peers()
    {
        QFETCH(QString, peer);
        QFETCH(QStringList, permitidos);
        QFETCH(bool, aceito);
        QList<QHostAddress> lista;
        for (const QString& p : permitidos)
            lista << QHostAddress(p);
        QCOMPARE(TIntegrador::PeerPermitido(QHostAddress(peer), lista), aceito);
    }

    void textos_data()
    {
        QTest::addColumn<int>("aviso");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");
        using A = TAvisoIntegrador;
        // The texts start with a space and a common prefix, and the comparison is exact, so
        // spacing and punctuation count as well.
        QTest::newRow("status") << int(A::VerificandoStatus) << "ris.local" << "" << 0
                                << " Status Integrador : Cliente ris.local verificando status do software.";
        QTest::newRow("status sem host") << int(A::VerificandoStatus) << "" << "" << 0
                                         << " Status Integrador : Cliente  verificando status do software.";
        QTest::newRow("aguardando") << int(A::AguardandoConexao) << "" << "" << 0
                                    << " Status Integrador : Aguardando conexão.";
        QTest::newRow("recebendo") << int(A::RecebendoDados) << "" << "" << 0 << " Status Integrador : Recebendo dados.";
        QTest::newRow("pedido") << int(A::NovoExame) << "ris.local" << "" << 0
                                << " Status Integrador : Cliente ris.local solicitou novo exame.";
        QTest::newRow("laudo") << int(A::DevolvendoLaudo) << "" << "" << 0
                               << " Status Integrador : Devolvendo laudo para Servidor";
        QTest::newRow("status devolvido") << int(A::DevolvendoStatus) << "" << "" << 0
                                          << " Status Integrador : Devolvendo status para Servidor";
        QTest::newRow("conectado") << int(A::ClienteConectado) << "localhost" << "" << 0
                                   << " Status Integrador : Cliente localhost conectado.";
        // The number follows the message directly with no space between them, so message and 5 run
        // together. The rows for other notices pass 0 and no digit appears in their texts.
        QTest::newRow("erro 5") << int(A::Erro) << "" << "Erro desconhecido." << 5
                                << " Status Integrador : Erro desconhecido.5";
        QTest::newRow("erro de consulta") << int(A::Erro) << "" << "" << 2 << " Status Integrador : 2";
    }
    void textos()
    {
        QFETCH(int, aviso);
        QFETCH(QString, host);
        QFETCH(QString, mensagem);
        QFETCH(int, numero);
        QFETCH(QString, texto);
        QCOMPARE(TextoStatusIntegrador(TAvisoIntegrador(aviso), host, mensagem, numero), texto);
    }
};

// Starts the tests with a core application only, so they run on a machine without a display. The
// include after it is needed because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TstIntegradorDocumentos)
#include "tst_integradordocumentos.moc"
