// The layout of the ambulatory templates against the longest values the
// data allows: an exam whose readings fill several sheets, 3-digit
// pressures and rates, period names of 30 characters and every free text
// (names, record number, physicians, insurer, notes, the service's lines)
// at its column's full length. Every text lies inside its box, no two texts
// meet, none runs over a picture, and the readings' column titles head
// every sheet the readings go on to.
#include "ambienterelatorio.h"
#include "exam/mediamedidas.h"
#include "fontesteste.h"
#include "store/usuario.h"
#include "platform/report/documento.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

using relatorioteste::Em;
using relatorioteste::Prepara;

// 'n' characters of 'base' repeated (words with blanks between them).
QString Texto(const QString& base, int n)
{
    QString t;
    while (t.size() < n)
        t += base;
    return t.left(n);
}

// Where the glyphs of a text item lie on its sheet: the union of its laid
// out lines (without the document's margins), aligned as the painter
// aligns them; the part outside the item's slice belongs to another sheet.
QRectF Tinta(const TItemPronto& i)
{
    if (!i.documento || i.texto.trimmed().isEmpty())
        return {};
    const QTextDocument& d = *i.documento;
    double dy = 0;
    const double sobra = i.ret.height() - d.size().height();
    if (i.vertical & Qt::AlignVCenter)
        dy = sobra / 2;
    else if (i.vertical & Qt::AlignBottom)
        dy = sobra;
    QRectF tinta;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QPointF origem = d.documentLayout()->blockBoundingRect(b).topLeft();
        for (int k = 0; b.layout() && k < b.layout()->lineCount(); ++k) {
            const QTextLine linha = b.layout()->lineAt(k);
            if (linha.textLength() == 0 || b.text().mid(linha.textStart(), linha.textLength()).trimmed().isEmpty())
                continue;
            tinta |= linha.naturalTextRect().translated(origem + i.ret.topLeft() + QPointF(0, dy));
        }
    }
    if (i.recorte)
        tinta &= *i.recorte;
    return tinta;
}

bool Encontram(const QRectF& a, const QRectF& b)
{
    const QRectF comum = a & b;
    return comum.width() > 0.5 && comum.height() > 0.5;
}

// What is wrong with one sheet's layout, one line each.
QStringList Problemas(const TPaginaPronta& folha, int numero)
{
    QStringList p;
    const auto onde = [numero](const TItemPronto& i) { return QStringLiteral("folha %1, %2").arg(numero).arg(i.nome); };
    QList<std::pair<const TItemPronto*, QRectF>> textos;
    for (const TItemPronto& i : folha.itens) {
        const QRectF t = Tinta(i);
        if (t.isEmpty())
            continue;
        if (!i.ret.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t))
            p << QStringLiteral("%1 \"%2\" sai da caixa").arg(onde(i), i.texto.left(40));
        textos.append({&i, t});
    }
    for (qsizetype a = 0; a < textos.size(); ++a) {
        for (qsizetype b = a + 1; b < textos.size(); ++b)
            if (Encontram(textos[a].second, textos[b].second))
                p << QStringLiteral("%1 encontra %2").arg(onde(*textos[a].first), textos[b].first->nome);
        for (const TItemPronto& f : folha.itens)
            if ((f.tipo == TItemPronto::TTipo::Desenho || f.tipo == TItemPronto::TTipo::Imagem)
                && Encontram(textos[a].second, f.ret))
                p << QStringLiteral("%1 passa sobre a figura %2").arg(onde(*textos[a].first), f.nome);
    }
    return p;
}

const TItemPronto* Primeiro(const TPaginaPronta& folha, const QString& nome)
{
    for (const TItemPronto& i : folha.itens)
        if (i.nome == nome)
            return &i;
    return nullptr;
}

// The service's lines, the patient's name and record number and the
// responsible physician at their columns' full length.
void TextosLongos(TAmbienteRelatorio& amb)
{
    TConfiguracao* c = amb.Config();
    c->AjustaNomeServico(Texto(QStringLiteral("Clínica de Cardiologia e Hipertensão "), 100));
    c->AjustaEnderecoServico(Texto(QStringLiteral("Avenida Brigadeiro Faria Lima 1500 "), 100));
    c->AjustaFoneServico(Texto(QStringLiteral("(11) 5555-0000 "), 40));
    c->AjustaEmailServico(Texto(QStringLiteral("atendimento.cardiologia@exemplo.com.br "), 100));
    c->Grava();
    TPaciente& paciente = amb.Paciente();
    paciente.AjustaNome(Texto(QStringLiteral("Maria Aparecida dos Santos Wanderley "), 100));
    paciente.AjustaProntuario(Texto(QStringLiteral("WX0123456789"), 64));
    paciente.Grava();
    if (TUsuario* medico = pSolvira->PegaUsuarioAtual()) {
        medico->AjustaNome(Texto(QStringLiteral("Wladimir Maximiliano Wanderley "), 60));
        medico->AjustaCRM(Texto(QStringLiteral("WM-123456 "), 20));
        medico->Grava();
    }
}

} // namespace

class TstLeiauteRelatorio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PULA_SEM_FACES_DA_CONFIGURACAO(); }
    void modelosAmbulatoriais_data();
    void modelosAmbulatoriais();
    void modelosITBEAFR_data();
    void modelosITBEAFR();
};

void TstLeiauteRelatorio::modelosAmbulatoriais_data()
{
    QTest::addColumn<bool>("umaPagina");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("abaixoLimites");
    QTest::newRow("completo") << false << false << false;
    QTest::newRow("completo, abaixo dos limites") << false << false << true;
    QTest::newRow("telemedicina") << false << true << false;
    QTest::newRow("uma página") << true << false << false;
}

void TstLeiauteRelatorio::modelosAmbulatoriais()
{
    QFETCH(bool, umaPagina);
    QFETCH(bool, central);
    QFETCH(bool, abaixoLimites);
    TAmbienteRelatorio amb;
    amb.janela.central = central;
    TextosLongos(amb);
    TConfiguracao* c = amb.Config();
    c->AjustaImprimeDescensoAscensoMAPA(true);
    c->AjustaImprimeResumoEstatisticaMAPA(true);
    c->AjustaImprimeAbaixoDosLimitesMAPA(abaixoLimites);
    TPaciente& paciente = amb.Paciente();

    auto e = std::make_unique<TExameMRPA>();
    e->AjustaPaciente(&paciente);
    e->AjustaIdPaciente(paciente.PegaID());
    e->AjustaResponsavel(pSolvira->PegaUsuarioAtual());
    e->AjustaDataExame(Em(10, 8, 0));
    e->AjustaProtocolo(c->PegaProtocoloPorId(2));
    e->AjustaTipoExame(0);
    e->AjustaMedicoSolicitante(Texto(QStringLiteral("Dr. Wenceslau Maximiliano Wanderley "), 256));
    e->AjustaConvenio(Texto(QStringLiteral("Mediservice Saúde Wanderley "), 60));
    e->AjustaPeso(188.5);
    e->AjustaAltura(212);
    // Period names of the longest kind the period library takes.
    QVERIFY(e->PegaPeriodos().PegaQuantidade() >= 3);
    for (int i = 0; i < e->PegaPeriodos().PegaQuantidade(); ++i)
        e->PegaPeriodo(i)->AjustaNome(Texto(QStringLiteral("WMW%1 Período Máximo ").arg(i), 30));
    // 3-digit readings (some with the longest note) over two days.
    const TDateTime passo = 5.0 / (24.0 * 60.0);
    const int leituras = 576;
    for (int i = 0; i < leituras; ++i) {
        const int pas = 188 + (i * 7) % 111, pad = 100 + (i * 5) % 99, fc = 100 + i % 99;
        e->AdicionaMedida(Em(10, 8, 0) + i * passo, pas, pad, fc, (pas + 2 * pad) / 3, pas - pad, false, false, false,
                          i % 13 != 0, i % 9 == 0 ? Texto(QStringLiteral("Movimento intenso do braço durante "), 100) : QString(),
                          QStringLiteral("M"));
    }
    e->AjustaDataFinalExame(Em(10, 8, 0) + leituras * passo);
    e->AjustaPrecisaRecalcular(true);
    e->Recalcula();
    e->Grava();
    amb.Abre(std::move(e));

    const TDocumentoPronto doc = Prepara(amb, umaPagina);
    QVERIFY(!doc.paginas.empty());

    QStringList problemas;
    int folhasComMedidas = 0;
    bool cargasAbaixo = false;
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        const TPaginaPronta& folha = doc.paginas[n];
        problemas << Problemas(folha, int(n) + 1);
        // Readings on a sheet: their column titles above the first of them.
        if (const TItemPronto* medida = Primeiro(folha, QStringLiteral("MemoMed1"))) {
            ++folhasComMedidas;
            const TItemPronto* titulo = Primeiro(folha, QStringLiteral("MemoColunaMed1"));
            if (!titulo || titulo->ret.bottom() > medida->ret.top() + 0.5)
                problemas << QStringLiteral("folha %1: medidas sem os títulos das colunas").arg(n + 1);
        }
        cargasAbaixo = cargasAbaixo || Primeiro(folha, QStringLiteral("MemoAbaixo2"));
    }
    QCOMPARE(cargasAbaixo, abaixoLimites);
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.mid(0, 40).join(u'\n')));
    if (!umaPagina)
        QVERIFY2(folhasComMedidas >= 2, qPrintable(QString::number(folhasComMedidas)));
}

void TstLeiauteRelatorio::modelosITBEAFR_data()
{
    QTest::addColumn<bool>("itb");
    QTest::newRow("ITB") << true;
    QTest::newRow("AFR") << false;
}

// The same head of the report (service, patient, physicians) on the ITB
// and AFR templates.
void TstLeiauteRelatorio::modelosITBEAFR()
{
    QFETCH(bool, itb);
    TAmbienteRelatorio amb;
    TextosLongos(amb);
    TExame& e = itb ? static_cast<TExame&>(amb.AbreITB()) : static_cast<TExame&>(amb.AbreAFR());
    e.AjustaMedicoSolicitante(Texto(QStringLiteral("Dr. Wenceslau Maximiliano Wanderley "), 60));
    e.AjustaConvenio(Texto(QStringLiteral("Mediservice Saúde Wanderley "), 60));
    e.AjustaPeso(188.5);
    e.AjustaAltura(212);
    e.Grava();
    const TDocumentoPronto doc = Prepara(amb, false);
    QVERIFY(!doc.paginas.empty());
    QStringList problemas;
    for (size_t n = 0; n < doc.paginas.size(); ++n)
        problemas << Problemas(doc.paginas[n], int(n) + 1);
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.mid(0, 40).join(u'\n')));
}

QTEST_MAIN(TstLeiauteRelatorio)
#include "tst_leiauterelatorio.moc"
