/*
 * Checks how a blood pressure reading is saved to and read from the MEDIDAS table. The tests build
 * readings under an owner exam with ID 77, save them with Grava() and look at the result through a
 * second TMedida or through plain SQL. Much of it concerns the waveform, whose stored length
 * depends on the status text at the moment it is set and again at the moment of saving. The rest
 * covers change tracking, ordering by date and values the table cannot take.
 */
#include "ambienteentidades.h"
#include "store/medida.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

using datahora::CodificaData;
using datahora::CodificaHora;

class TstMedida : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gravaERecupera();
    void atualizaSoQuandoModificado();
    void exclui();
    void tamanhoDaFormaDeOnda_data();
    void tamanhoDaFormaDeOnda();
    void formaDeOndaMaisCurtaEhCompletada();
    void statusMudaOTamanhoGravado();
    void semFormaDeOnda();
    void ajustaFormaDeOnda();
    void ordenaPorDataHora();
    void valorQueNaoCabe();

private:
    TMedida* NovaMedida(TDateTime quando, const QString& obs = QString());
    QByteArray Onda(int tamanho);
    int TamanhoGravado(int id);
    std::unique_ptr<TAmbienteEntidades> m_amb;
    std::unique_ptr<TObjetoPersistente> m_exame; // stands for the owner exam
    std::vector<std::unique_ptr<TMedida>> m_medidas;
};

// The exam gets its ID before any reading is saved, because Grava() writes that ID to IDEXAME. The
// exam itself is not saved.
void TstMedida::init()
{
    m_amb = std::make_unique<TAmbienteEntidades>();
    m_exame = std::make_unique<TObjetoPersistente>();
    m_exame->AjustaID(77);
}

void TstMedida::cleanup()
{
    // The readings were given a pointer to the exam, so they go first, and the database
    // environment goes last.
    m_medidas.clear();
    m_exame.reset();
    m_amb.reset();
}

// m_medidas owns the reading and the caller gets a plain pointer, valid until cleanup(). Adding
// more readings moves only the owning pointers, not the readings. Type "M" is set because
// valorQueNaoCabe() later looks for it in the row.
TMedida* TstMedida::NovaMedida(TDateTime quando, const QString& obs)
{
    m_medidas.push_back(std::make_unique<TMedida>(m_exame.get()));
    TMedida* m = m_medidas.back().get();
    m->AjustaDataHora(quando);
    m->AjustaObs(obs);
    m->AjustaTipo(QStringLiteral("M"));
    return m;
}

QByteArray TstMedida::Onda(int tamanho)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    // The upper bound is exclusive, so the bytes run from 1 to 255 and are never 0. Zeros found
    // later can only be padding.
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(1, 256));
    return b;
}

// A NULL column converts to 0, so 0 also means that no waveform is stored.
int TstMedida::TamanhoGravado(int id)
{
    return m_amb->Valor(QStringLiteral("SELECT OCTET_LENGTH(FORMADEONDA) FROM MEDIDAS WHERE ID = %1").arg(id)).toInt();
}

void TstMedida::gravaERecupera()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1) + CodificaHora(14, 35, 12), QStringLiteral("Arritmia detectada"));
    m->AjustaPAS(132);
    m->AjustaPAD(85);
    m->AjustaFC(71);
    m->AjustaPP(47);
    m->AjustaMAP(101);
    m->AjustaMAM(true);
    m->AjustaConsultorio(false);
    m->AjustaArritmia(true);
    m->AjustaEstatisticas(true);
    const QByteArray onda = Onda(3088);
    m->AjustaFormaDeOnda(onda);
    m->Grava();
    QVERIFY(m->PegaID() > 0);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT IDEXAME FROM MEDIDAS")).toInt(), 77);
    QCOMPARE(TamanhoGravado(m->PegaID()), 3088);

    // A failed check returns from the lambda only, so the test goes on to the next object. It is
    // run on a reading loaded by ID, without an owner, and on one filled from a query row; both
    // must give the same values.
    auto confere = [&](const TMedida& c) {
        QCOMPARE(c.PegaID(), m->PegaID());
        QCOMPARE(c.PegaEstado(), TObjetoPersistente::Gravado);
        // Date-times are fractional numbers, so both sides are rounded alike before they are
        // compared.
        QCOMPARE(datahora::Arredonda9(c.PegaDataHora()), datahora::Arredonda9(m->PegaDataHora()));
        QCOMPARE(c.PegaPAS(), 132);
        QCOMPARE(c.PegaPAD(), 85);
        QCOMPARE(c.PegaFC(), 71);
        QCOMPARE(c.PegaPP(), 47);
        QCOMPARE(c.PegaMAP(), 101);
        QVERIFY(c.PegaMAM());
        QVERIFY(!c.PegaConsultorio());
        QVERIFY(c.PegaArritmia());
        QVERIFY(c.PegaEstatisticas());
        QCOMPARE(c.PegaObs(), QStringLiteral("Arritmia detectada"));
        QCOMPARE(c.PegaTipo(), QStringLiteral("M"));
        QVERIFY(c.PegaFormaDeOnda().has_value());
        QCOMPARE(*c.PegaFormaDeOnda(), onda);
    };
    TMedida porId;
    porId.Recupera(m->PegaID());
    confere(porId);
    // As the exam storage reads its readings.
    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM MEDIDAS WHERE IDEXAME=:IDEXAME ORDER BY DATAHORA"));
    q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(77);
    q.Abre();
    TMedida daLinha(m_exame.get());
    daLinha.RecuperaDoDataSet(q);
    confere(daLinha);
}

void TstMedida::atualizaSoQuandoModificado()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1), QStringLiteral("Normal"));
    m->AjustaFC(60);
    m->Grava();
    // Setting the value a field already has must not mark the reading as modified.
    m->AjustaFC(60);
    m->AjustaObs(QStringLiteral("Normal"));
    QCOMPARE(m->PegaEstado(), TObjetoPersistente::Gravado);
    // Changes the row behind the object's back. If the next Grava() wrote anything, the 999 would
    // be replaced by the object's own value.
    m_amb->Executa(QStringLiteral("UPDATE MEDIDAS SET PAS = 999"));
    m->Grava(); // unchanged: nothing written
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT PAS FROM MEDIDAS")).toInt(), 999);

    // The update's ":fc" is the FC parameter: the heart rate is written.
    m->AjustaFC(88);
    m->AjustaPAS(140);
    m->Grava();
    TMedida lida;
    lida.Recupera(m->PegaID());
    QCOMPARE(lida.PegaFC(), 88);
    QCOMPARE(lida.PegaPAS(), 140);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 1);
}

void TstMedida::exclui()
{
    TMedida* a = NovaMedida(CodificaData(2024, 3, 1));
    TMedida* b = NovaMedida(CodificaData(2024, 3, 2));
    a->Grava();
    b->Grava();
    a->Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 1);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT ID FROM MEDIDAS")).toInt(), b->PegaID());
}

// The status text decides the length: 16 bytes when it contains "Cancelada" or "Falha", 3088
// otherwise. The match may fall anywhere in the text but respects case, so "medida cancelada"
// keeps 3088.
void TstMedida::tamanhoDaFormaDeOnda_data()
{
    QTest::addColumn<QString>("obs");
    QTest::addColumn<int>("tamanho");
    QTest::newRow("normal") << "" << 3088;
    QTest::newRow("Cancelada") << "Medida Cancelada pelo paciente" << 16;
    QTest::newRow("cancelada minúscula") << "medida cancelada" << 3088;
    QTest::newRow("Falha") << "Falha de insuflação" << 16;
    QTest::newRow("falha minúscula") << "falha" << 3088;
}

void TstMedida::tamanhoDaFormaDeOnda()
{
    QFETCH(QString, obs);
    QFETCH(int, tamanho);
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1), obs);
    QCOMPARE(m->PegaTamanhoFormaDeOnda(), tamanho);
    const QByteArray onda = Onda(3088);
    // The full 3088 bytes are offered each time. The setter cuts them to the length for the
    // current text, so the extra bytes are gone before the save.
    m->AjustaFormaDeOnda(onda);
    QCOMPARE(m->PegaFormaDeOnda()->size(), tamanho);
    m->Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), tamanho);
    TMedida lida;
    lida.Recupera(m->PegaID());
    QCOMPARE(*lida.PegaFormaDeOnda(), onda.left(tamanho));
}

void TstMedida::formaDeOndaMaisCurtaEhCompletada()
{
    // Never read past the buffer given: the missing bytes are zeros.
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1));
    const QByteArray curta = Onda(100);
    m->AjustaFormaDeOnda(curta);
    // 100 bytes given plus 2988 zeros make the full 3088.
    QCOMPARE(*m->PegaFormaDeOnda(), curta + QByteArray(2988, '\0'));
    m->Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), 3088);

    // A shorter blob in the row reads the same way.
    m_amb->Executa(QStringLiteral("UPDATE MEDIDAS SET FORMADEONDA = 'abc'"));
    // Completion also happens on reading: the 3 bytes in the row come back followed by 3085 zeros.
    TMedida lida;
    lida.Recupera(m->PegaID());
    QCOMPARE(*lida.PegaFormaDeOnda(), QByteArray("abc") + QByteArray(3085, '\0'));
}

// The length is worked out again on saving, so a text changed after the waveform was set changes
// what is stored: 16 bytes held plus 3072 zeros make 3088.
void TstMedida::statusMudaOTamanhoGravado()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1), QStringLiteral("Falha"));
    const QByteArray onda = Onda(16);
    m->AjustaFormaDeOnda(onda);
    // The status text changes after the waveform: 3088 bytes are written,
    // the 16 held and zeros after them.
    m->AjustaObs(QStringLiteral("Normal"));
    m->Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), 3088);
    TMedida lida;
    lida.Recupera(m->PegaID());
    QCOMPARE(*lida.PegaFormaDeOnda(), onda + QByteArray(3072, '\0'));
    // And back: only the first 16 bytes go.
    lida.AjustaObs(QStringLiteral("Cancelada"));
    lida.Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), 16);
}

void TstMedida::semFormaDeOnda()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1));
    m->Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), 0);
    TMedida lida;
    lida.Recupera(m->PegaID());
    // A NULL column comes back as no waveform at all, not as 3088 zeros.
    QVERIFY(!lida.PegaFormaDeOnda().has_value());
}

void TstMedida::ajustaFormaDeOnda()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1));
    const QByteArray onda = Onda(3088);
    m->AjustaFormaDeOnda(onda);
    m->Grava();
    m->AjustaFormaDeOnda(onda); // the same bytes: nothing changes
    QCOMPARE(m->PegaEstado(), TObjetoPersistente::Gravado);
    QByteArray outra = onda;
    // XOR with 0x55 always gives a different byte. Position 3000 lies near the end, so a
    // comparison of only the first bytes would miss the change.
    outra[3000] = char(outra[3000] ^ 0x55);
    m->AjustaFormaDeOnda(outra);
    QCOMPARE(m->PegaEstado(), TObjetoPersistente::Modificado);
    QCOMPARE(*m->PegaFormaDeOnda(), outra);
    m->Grava();
    // std::nullopt removes the waveform, and the next save empties the column.
    m->AjustaFormaDeOnda(std::nullopt);
    QVERIFY(!m->PegaFormaDeOnda().has_value());
    m->Grava();
    QCOMPARE(TamanhoGravado(m->PegaID()), 0);
}

void TstMedida::ordenaPorDataHora()
{
    const TDateTime dia = CodificaData(2024, 3, 1);
    TColecaoDeObjetosPersistentes leituras;
    const int minutos[] = {600, 15, 1439, 15, 300};
    for (int i = 0; i < 5; ++i) {
        // Minutes over 1440 are the fraction of the day: 600 is 10:00 and 15 is 00:15. PAS records
        // the order of insertion, 100 to 104, so the sorted list can be read back from it: 101 and
        // 103 at 00:15, 104 at 05:00, 100 at 10:00, 102 at 23:59.
        TMedida* m = NovaMedida(dia + minutos[i] / 1440.0);
        m->AjustaPAS(100 + i);
        leituras.Adiciona(m);
    }
    QCOMPARE(ComparaMedidasPorDataHora(leituras.PegaItem(1), leituras.PegaItem(3)), 0);
    QCOMPARE(ComparaMedidasPorDataHora(leituras.PegaItem(0), leituras.PegaItem(1)), 1);
    QCOMPARE(ComparaMedidasPorDataHora(leituras.PegaItem(1), leituras.PegaItem(0)), -1);
    leituras.Ordena(ComparaMedidasPorDataHora);
    QList<int> ordem;
    for (int i = 0; i < 5; ++i)
        ordem << leituras.Item<TMedida>(i)->PegaPAS();
    // The two readings at 00:15 compare equal and are never swapped with each other.
    QCOMPARE(ordem, (QList<int>{101, 103, 104, 100, 102}));
}

void TstMedida::valorQueNaoCabe()
{
    TMedida* m = NovaMedida(CodificaData(2024, 3, 1), QStringLiteral("ok"));
    m->Grava();
    // One character over the limit of 100. The reading refuses it with a message that names the
    // field.
    m->AjustaObs(QString(101, u'x'));
    const QString erro = TAmbienteEntidades::ErroAoGravar(*m);
    QVERIFY2(erro.contains(QStringLiteral("\"Observação\" da medida aceita no máximo 100")), qPrintable(erro));
    // The text is made valid again, so the two-character type is the only thing left that can make
    // the save fail. The row must still hold "ok" and "M" afterwards.
    m->AjustaObs(QStringLiteral("ok"));
    m->AjustaTipo(QStringLiteral("ME"));
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, m->Grava());
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT OBS || TIPO FROM MEDIDAS")).toString(), QStringLiteral("okM"));

    // A reading without an owner exam has no exam ID to store. Saving it must fail and add no row.
    TMedida semExame;
    semExame.AjustaDataHora(CodificaData(2024, 3, 1));
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, semExame.Grava());
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 1);
}

QTEST_GUILESS_MAIN(TstMedida)
#include "tst_medida.moc"
