// Thousands of randomly damaged copies of the fixtures, always the same ones
// (fixed seed): reading must end, without a crash, in a document that saves
// and reads back the same.
#include "assinatura.h"
#include "platform/rtf/rtf.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

namespace {

// The cases draw from one generator in turn, so raising this number adds new cases after the old
// ones and leaves those as they were.
constexpr int kCasos = 3000;
constexpr qsizetype kMaiorEntrada = 64 * 1024;
// Only a hang trips this; a normal case takes well under a millisecond.
constexpr qint64 kLimiteMs = 2000;

// Whole control words, unclosed groups and numbers out of range reach code that random bytes would
// seldom hit. The zero byte is built with a count because a "\0" literal would give an empty
// array.
const QList<QByteArray> kPedacos = {
    "{", "}", "\\", "{\\*", "\\*", "\\'", "\\'e", "\\'00", "\\u", "\\u-1", "\\u0 ", "\\u-10179?",
    "\\u56832?", "\\uc9 ", "\\uc0", "\\bin", "\\bin4 ", "\\bin99999999 ", "\\par", "\\pard", "\\line",
    "\\tab", "\\plain", "{\\pntext\\f1\\'b7\\tab}", "{\\*\\pn\\pnlvlblt\\pnf1}", "{\\*\\pn\\pnlvlbody\\pnlcrm}",
    "\\pnlvlcont", "\\fs99999", "\\fs0", "\\f-3", "\\f2", "\\cf-1", "\\cf3", "\\li-99999", "\\fi-720",
    "\\li720", "\\tx720", "\\tqdec", "\\qc", "\\qj", "{\\fonttbl", "{\\f9 Nova;}", "{\\colortbl ;",
    ";", "\\red300", "{{{{{{{{", "}}}}}}}}", "\r\n", QByteArray(1, '\0'), "\\b", "\\ul0", "\\strike",
    "<@a@>", "{\\rtf1 ", "\\deff7"};

const char kSoltos[] = "{}\\';0123456789-? abzu*\r\n\xe7\xff";

// Applies one of seven random edits to d in place. Every choice comes from g, so adding a draw or
// changing their order changes all cases that follow.
void Muta(QByteArray& d, QRandomGenerator& g, const QList<QByteArray>& corpus)
{
    // bounded() leaves out its upper limit, so the + 1 lets the position fall at the very end,
    // where an insertion appends.
    const auto pos = [&] { return qsizetype(g.bounded(int(d.size()) + 1)); };
    switch (g.bounded(7)) {
    case 0:
        if (!d.isEmpty())
            d[g.bounded(int(d.size()))] = char(g.bounded(256));
        break;
    case 1:
        // The - 1 leaves out the zero that ends the string literal.
        if (!d.isEmpty())
            d[g.bounded(int(d.size()))] = kSoltos[g.bounded(int(sizeof(kSoltos) - 1))];
        break;
    case 2:
        d.insert(pos(), kPedacos.at(g.bounded(int(kPedacos.size()))));
        break;
    case 3: {
        const qsizetype p = pos();
        d.remove(p, g.bounded(17));
        break;
    }
    case 4: {
        const qsizetype p = pos();
        // Copies up to 64 bytes to a second random position, which can repeat or nest a group.
        const QByteArray trecho = d.mid(p, g.bounded(65));
        d.insert(pos(), trecho);
        break;
    }
    case 5:
        d.truncate(pos());
        break;
    case 6: {
        // Grafts up to 199 bytes from a fixture, which may be the one d came from.
        const QByteArray& outro = corpus.at(g.bounded(int(corpus.size())));
        const qsizetype p = g.bounded(int(outro.size()) + 1);
        d.insert(pos(), outro.mid(p, g.bounded(200)));
        break;
    }
    }
    if (d.size() > kMaiorEntrada)
        d.truncate(kMaiorEntrada);
}

} // namespace

class TstRtfFuzz : public QObject {
    Q_OBJECT
private slots:
    void copiasDanificadas();
};

void TstRtfFuzz::copiasDanificadas()
{
    QList<QByteArray> corpus;
    for (const char* nome : {"wordpad_acentos.rtf", "richedit20_laudo.rtf", "unicode_acentos.rtf", "marcadores.rtf",
                             "destinos.rtf", "frase_variaveis.rtf", "vazio.rtf"})
        corpus << LeFixture(QString::fromLatin1(nome));

    QRandomGenerator g(20261217);
    for (int caso = 0; caso < kCasos; ++caso) {
        // The array shares its data with the corpus until the first edit, which detaches it, so
        // the fixtures stay intact for later cases.
        QByteArray d = corpus.at(g.bounded(int(corpus.size())));
        const int passos = 1 + g.bounded(8);
        for (int p = 0; p < passos; ++p)
            Muta(d, g, corpus);

        QElapsedTimer relogio;
        relogio.start();
        QTextDocument doc;
        // CarregaTexto is used because the damage may have destroyed the "{\rtf", and LeRtf throws
        // on such input. The saved text below is RTF again, so LeRtf can read it.
        rtf::CarregaTexto(d, doc);
        const QByteArray gravado = rtf::GravaRtf(doc);
        QTextDocument relido;
        rtf::LeRtf(gravado, relido);
        const QStringList antes = Assinatura(doc);
        const QStringList depois = Assinatura(relido);
        if (antes != depois) {
            // Finds the first line that differs. If one list is just shorter, value() gives an
            // empty string for it. The base64 text in the message is enough to rebuild the input.
            qsizetype i = 0;
            while (i < antes.size() && i < depois.size() && antes.at(i) == depois.at(i))
                ++i;
            QFAIL(qPrintable(QStringLiteral("caso %1: difere na linha %2:\n  lido   %3\n  relido %4\nentrada: %5")
                                 .arg(caso)
                                 .arg(i)
                                 .arg(antes.value(i), depois.value(i), QString::fromLatin1(d.toBase64()))));
        }
        QTextCursor c(&relido);
        // characterCount() includes the final paragraph mark and is at least 1, so half of it is a
        // valid position even in an empty document.
        c.setPosition(relido.characterCount() / 2);
        rtf::InsereRtf(c, d);
        // The value contains the marker, so a search that started again inside it would not end.
        rtf::SubstituiMarcador(relido, QStringLiteral("<@a@>"), QStringLiteral("valor <@a@>"));
        rtf::TextoPuro(d);
        QVERIFY2(relogio.elapsed() < kLimiteMs, qPrintable(QStringLiteral("caso %1 não terminou").arg(caso)));
    }
}

QTEST_MAIN(TstRtfFuzz)
#include "tst_rtffuzz.moc"
