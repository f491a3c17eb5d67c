// The schema update on databases of each generation: the catalogue it
// leaves, the values it corrects, its log and how it fails.
#include "ambiente.h"
#include "update_tool/atualizadorbanco.h"
#include "bancosatualizacao.h"
#include "store/datamodule.h"
#include "store/usuario.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <iterator>

using bancos::TOrigem;
// Lets the test tables carry a TOrigem in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(bancos::TOrigem)

namespace {

// What one run of the update leaves: its log lines in the order they were written, and its error
// state, which the tests expect to be 0 for a clean run and 1 once a step has failed.
struct TResultado {
    QStringList linhas;
    int erro = 0;
};

// Makes a new updater for every call, so calling it twice on the same connection stands for two
// separate runs of the tool. The callback appends to r, which outlives the updater's use of it.
TResultado Atualiza(db::TConexao& conexao, const QString& pastaFrases = bancos::PastaFrasesEnviada())
{
    TResultado r;
    TAtualizadorBanco a(conexao, pastaFrases, [&](const QString& l) { r.linhas << l; });
    a.AtualizaBancoDeDados();
    r.erro = a.PegaErro();
    return r;
}

// Lines of a run that change the schema or data.
QStringList Acoes(const QStringList& linhas)
{
    // Lines are recognised by their opening words alone. A step that announces a change in other
    // words has to be added here, or the second-run check in catalogoFicaIgualAoAtual will not see
    // it. "Removid" covers both Removidas and Removidos.
    QStringList r;
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("Acrescentando")) || l.startsWith(QStringLiteral("Criando")) ||
            l.startsWith(QStringLiteral("Aumentando")) || l.startsWith(QStringLiteral("Medidas foram")) ||
            l.startsWith(QStringLiteral("Classificando")) || l.startsWith(QStringLiteral("Convertendo")) ||
            l.startsWith(QStringLiteral("Protegendo")) || l.startsWith(QStringLiteral("Removid")))
            r << l;
    return r;
}

// The current schema's catalogue lines 'c' lacks and, with 'sobras', the
// lines it has beyond them.
QStringList DiferencasDoCatalogo(db::TConexao& c, const QStringList& atual, bool sobras)
{
    // Whole lines are compared, so with 'sobras' a column of the wrong length gives two entries:
    // its expected line as "falta" and its actual one as "sobra".
    const QStringList catalogo = bancos::Catalogo(c);
    QStringList r;
    for (const QString& l : atual)
        if (!catalogo.contains(l))
            r << QStringLiteral("falta: ") + l;
    if (sobras)
        for (const QString& l : catalogo)
            if (!atual.contains(l))
                r << QStringLiteral("sobra: ") + l;
    return r;
}

QStringList LeLog(const QString& nome)
{
    QFile f(PastaDadosTeste() + QStringLiteral("/update_tool/") + nome);
    // A missing file becomes a one-line list with its name, so the comparison fails and shows the
    // reason.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(sem arquivo ") + nome + u')'};
    QString texto = QString::fromUtf8(f.readAll());
    // The last line end would otherwise give an extra empty element: "a\nb\n" has to split into
    // two lines, not three.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

} // namespace

// The reference catalogue and the untouched legacy database are made once and shared. Tests that
// change a database create a new file for it, so none depends on what an earlier one left behind.
// A slot ending in _data supplies the rows for the slot of the same name without the suffix.
class TstAtualizaBanco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void catalogoFicaIgualAoAtual_data();
    void catalogoFicaIgualAoAtual();
    void logDaExecucao_data();
    void logDaExecucao();
    void valoresCorrigidos();
    void passoPelaMetadeTerminaNaProxima_data();
    void passoPelaMetadeTerminaNaProxima();
    void formatosNaoCrescem();
    void verificacoesDoCatalogo_data();
    void verificacoesDoCatalogo();
    void comandoQueFalhaNaoParaAExecucao();
    void bancoSomenteLeitura();
    void catalogoInacessivelNaoEhPresenca();
    void senhasEmTextoProtegidas();
    void nomeDicomEmUtf8_data();
    void nomeDicomEmUtf8();
    void filhosSemExameRemovidos_data();
    void filhosSemExameRemovidos();

private:
    QString NovoBanco(TOrigem origem);
    // A legacy database, 'preparo' run on it, then updated without a failure.
    void AtualizaAnteriorPreparado(db::TConexao& c, const QStringList& preparo);

    // Gives the paths of the database files, so it must exist before the first NovoBanco and
    // outlast the open m_anterior.
    std::unique_ptr<TAmbienteTeste> m_amb;
    db::TConexao m_anterior; // left as the legacy fixture made it
    // Catalogue of a database built from the current schema files, filled by initTestCase and only
    // read afterwards.
    QStringList m_catalogoAtual;
    int m_contador = 0;
};

void TstAtualizaBanco::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    db::TConexao modelo;
    modelo.Abre(NovoBanco(TOrigem::Atual));
    m_catalogoAtual = bancos::Catalogo(modelo);
    // An empty or cut catalogue would let the "falta" checks pass with nothing to look for, so a
    // minimum size is required first.
    QVERIFY(m_catalogoAtual.size() > 300);
    m_anterior.Abre(NovoBanco(TOrigem::Anterior));
}

void TstAtualizaBanco::cleanupTestCase()
{
    // The connection is closed while the environment that supplied its file's path still exists.
    m_anterior.Fecha();
    m_amb.reset();
}

// The counter is raised before use, so the files are banco1.fdb, banco2.fdb and so on, and no two
// tests or data rows share one. The database is created but left closed; the caller opens it.
QString TstAtualizaBanco::NovoBanco(TOrigem origem)
{
    const QString caminho = m_amb->Arquivo(QStringLiteral("banco%1.fdb").arg(++m_contador));
    bancos::Cria(caminho, origem);
    return caminho;
}

void TstAtualizaBanco::catalogoFicaIgualAoAtual_data()
{
    QTest::addColumn<TOrigem>("origem");
    QTest::newRow("anterior") << TOrigem::Anterior;
    QTest::newRow("antes do passo 39") << TOrigem::AntesPasso39;
    QTest::newRow("atual") << TOrigem::Atual;
}

void TstAtualizaBanco::catalogoFicaIgualAoAtual()
{
    QFETCH(TOrigem, origem);
    db::TConexao c;
    c.Abre(NovoBanco(origem));
    const TResultado primeira = Atualiza(c);
    QVERIFY2(primeira.erro == 0, qPrintable(primeira.linhas.join(u'\n')));
    // Both directions are checked here: a column or key that the current schema no longer has
    // counts as a difference just as a missing one does.
    const QStringList diferencas = DiferencasDoCatalogo(c, m_catalogoAtual, true);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
    const QStringList catalogo = bancos::Catalogo(c);

    // A second run finds everything in place and changes nothing.
    const int frases = bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")).toInt();
    const TResultado segunda = Atualiza(c);
    QCOMPARE(segunda.erro, 0);
    QCOMPARE(Acoes(segunda.linhas), QStringList());
    QCOMPARE(bancos::Catalogo(c), catalogo);
    // The catalogue describes structure, not rows, so the phrases are counted apart: loading the
    // library a second time would raise this number.
    QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")).toInt(), frases);
}

void TstAtualizaBanco::logDaExecucao_data()
{
    QTest::addColumn<TOrigem>("origem");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("anterior") << TOrigem::Anterior << QStringLiteral("log_anterior.txt");
    QTest::newRow("atual") << TOrigem::Atual << QStringLiteral("log_atual.txt");
}

// The whole log is compared, in order, with a stored text. Rewording, moving or adding a log line
// in the update therefore means changing the expected file as well.
void TstAtualizaBanco::logDaExecucao()
{
    QFETCH(TOrigem, origem);
    QFETCH(QString, esperado);
    db::TConexao c;
    c.Abre(NovoBanco(origem));
    const TResultado r = Atualiza(c);
    QCOMPARE(r.erro, 0);
    // The line-feed inside the classification line counts as a line break.
    QCOMPARE(r.linhas.join(u'\n').split(u'\n'), LeLog(esperado));
}

void TstAtualizaBanco::valoresCorrigidos()
{
    db::TConexao c;
    c.Abre(NovoBanco(TOrigem::Anterior));
    QCOMPARE(Atualiza(c).erro, 0);
    // A NULL or missing value comes back as an empty string. Since the queries join several
    // columns with '/', a single NULL among them empties the whole text and fails the comparison.
    auto valor = [&](const char* sql) { return bancos::Valor(c, QString::fromUtf8(sql)).toString(); };
    // The text reads as the upper limits 125, 75 and 100 for PAS, PAD and FC, followed by the
    // lower limits 100, 60 and 50 in the same order.
    QCOMPARE(valor("SELECT MAIOR_LIM_PAS_TOT || '/' || MAIOR_LIM_PAD_TOT || '/' || MAIOR_LIM_FC_TOT || '/' || "
                   "MENOR_LIM_PAS_TOT || '/' || MENOR_LIM_PAD_TOT || '/' || MENOR_LIM_FC_TOT FROM CONFIG"),
             QStringLiteral("125/75/100/100/60/50"));
    // NULL is the expected value of TELEMEDICINA, so it is turned into 'nulo'; left as it is, it
    // would make the whole text NULL.
    QCOMPARE(valor("SELECT DCM_MODALITY || '/' || DCM_PORTAWORKLIST || '/' || COALESCE(TELEMEDICINA, 'nulo') FROM CONFIG"),
             QStringLiteral("MAPA/0/nulo"));
    // Here and for the protocols below, two rows expect different values, so an update that wrote
    // one value to the whole table would fail.
    QCOMPARE(valor("SELECT TIPOPERIODO FROM PERIODOS WHERE ID = 2"), QStringLiteral("2"));
    QCOMPARE(valor("SELECT TIPOPERIODO FROM PERIODOS WHERE ID = 3"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT DURACAODESCARTE FROM PROTOCOLOS WHERE ID = 1"), QStringLiteral("0"));
    QCOMPARE(valor("SELECT DURACAODESCARTE FROM PROTOCOLOS WHERE ID = 3"), QStringLiteral("2"));
    // The event texts in any letter case, blanks and line ends around them.
    QCOMPARE(valor("SELECT LIST(ID || TIPO, ',') FROM (SELECT ID, TIPO FROM MEDIDAS ORDER BY ID)"),
             QStringLiteral("1M,2M,3E,4E,5M,6M"));
    // In SQL a NULL is not equal to '', so a count of 2 shows that both rows hold real empty
    // strings in both columns.
    QCOMPARE(valor("SELECT COUNT(*) FROM PACIENTES WHERE RG = '' AND CPF = ''"), QStringLiteral("2"));
    QCOMPARE(valor("SELECT COUNT(*) FROM EXAMES WHERE GRAVADOR = '' AND HIPERTENSOPRIMARIO = -1"),
             QStringLiteral("2"));
    // Widened without losing the long text.
    QCOMPARE(valor("SELECT CHAR_LENGTH(MEDICOSOLICITANTE) FROM EXAMES WHERE ID = 1"), QStringLiteral("59"));

    // A reading saved later without a type is marked by the next run.
    db::TConsulta nova(c, QStringLiteral("INSERT INTO MEDIDAS (ID, IDEXAME, PAS, PAD) VALUES (7, 1, 120, 80)"));
    // Both new rows leave TIPO out. Reading 7, with 120/80, has to become 'M' in the next run.
    nova.Executa();
    db::TConsulta zerada(c, QStringLiteral("INSERT INTO MEDIDAS (ID, IDEXAME, PAS, PAD) VALUES (8, 1, 0, 80)"));
    // Reading 8 differs only in its PAS of 0. It has to stay without a type, which the query below
    // shows as '-'.
    zerada.Executa();
    const TResultado r = Atualiza(c);
    QVERIFY(r.linhas.contains(QString::fromUtf8("Medidas foram atualizadas na base de dados, marcação do tipo de medida.")));
    QCOMPARE(valor("SELECT COALESCE(TIPO, '-') FROM MEDIDAS WHERE ID = 7"), QStringLiteral("M"));
    QCOMPARE(valor("SELECT COALESCE(TIPO, '-') FROM MEDIDAS WHERE ID = 8"), QStringLiteral("-"));
}

// Every row takes a legacy database, runs statements that leave one step partly done, and names a
// query with the text it must give after the update. This covers steps that would take their first
// column as proof that all their work was finished.
void TstAtualizaBanco::passoPelaMetadeTerminaNaProxima_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("esperado");
    // Added without a default, so the stored row holds NULL. The expected "125/50" needs this
    // column filled and the last column of the same step created; if either were NULL, the text
    // would be empty.
    const QString anteriorSemLimites = QStringLiteral("ALTER TABLE CONFIG ADD MAIOR_LIM_PAS_TOT INTEGER");
    QTest::newRow("limites: só a primeira coluna, sem valor")
        << QStringList{anteriorSemLimites}
        << QStringLiteral("SELECT MAIOR_LIM_PAS_TOT || '/' || MENOR_LIM_FC_TOT FROM CONFIG") << QStringLiteral("125/50");
    // With the lowest and the highest value both -1, the stored values are all the same.
    QTest::newRow("hipertenso: coluna sem valor")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD HIPERTENSOPRIMARIO SMALLINT")}
        << QStringLiteral("SELECT MIN(HIPERTENSOPRIMARIO) || '/' || MAX(HIPERTENSOPRIMARIO) FROM EXAMES")
        << QStringLiteral("-1/-1");
    QTest::newRow("RG sem CPF")
        << QStringList{QStringLiteral("ALTER TABLE PACIENTES ADD RG VARCHAR(21) DEFAULT ''")}
        << QStringLiteral("SELECT COUNT(*) FROM PACIENTES WHERE RG = '' AND CPF = ''") << QStringLiteral("2");
    // The count spans all tables. EXAMES already has the column from the preparation, and the run
    // must still bring the total to 3 instead of stopping at the first one found.
    QTest::newRow("integrador só em EXAMES")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD IDINTEGRADOR INTEGER")}
        << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'IDINTEGRADOR'")
        << QStringLiteral("3");
    // The second statement clears whatever the default gave the stored rows, so the column exists
    // while its values are missing.
    QTest::newRow("gravador sem valor")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD GRAVADOR VARCHAR(41) DEFAULT ''"),
                       QStringLiteral("UPDATE EXAMES SET GRAVADOR = NULL")}
        << QStringLiteral("SELECT COUNT(*) FROM EXAMES WHERE GRAVADOR = ''") << QStringLiteral("2");
    // Only the description is there, and the query counts three other columns of EXAMES, so
    // finding the description must not end the step.
    QTest::newRow("DICOM: só a descrição")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD DCM_REQPROCDESC VARCHAR(61)")}
        << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'EXAMES' AND "
                          "RDB$FIELD_NAME IN ('DCM_PATIENT_SIZE', 'DCM_PATIENT_WEIGHT', 'DCM_MODALITY')")
        << QStringLiteral("3");
    // All but two columns of the group exist. Firebird rejects an ALTER TABLE that adds an
    // existing column, and with it the whole statement, so the run has to add just the missing
    // ones.
    QTest::newRow("configuração DICOM: faltam login e senha do proxy")
        << QStringList{QStringLiteral("ALTER TABLE CONFIG ADD DCM_MODALITY VARCHAR(4) DEFAULT 'MAPA' NOT NULL, "
                                      "ADD DCM_SERVIDORWORKLIST VARCHAR(64), "
                                      "ADD DCM_PORTAWORKLIST INTEGER DEFAULT 0 NOT NULL, "
                                      "ADD DCM_LOCALAEWORKLIST VARCHAR(60), ADD DCM_TARGETAEWORKLIST VARCHAR(60), "
                                      "ADD DCM_SERVIDORENVIO VARCHAR(64), ADD DCM_PORTAENVIO INTEGER DEFAULT 0 NOT NULL, "
                                      "ADD DCM_TARGETAEENVIO VARCHAR(60), ADD DCM_LOCALAEENVIO VARCHAR(60), "
                                      "ADD PROXY_IP VARCHAR(64), ADD PROXY_PORTA INTEGER DEFAULT 0 NOT NULL, "
                                      "ADD PROXY_USAR INTEGER DEFAULT 0 NOT NULL")}
        << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CONFIG' AND "
                          "RDB$FIELD_NAME IN ('PROXY_LOGIN', 'PROXY_SENHA')")
        << QStringLiteral("2");
}

// The connection is left open for the caller's own checks. A failed QVERIFY2 returns from this
// helper only: the calling test is marked as failed but goes on.
void TstAtualizaBanco::AtualizaAnteriorPreparado(db::TConexao& c, const QStringList& preparo)
{
    c.Abre(NovoBanco(TOrigem::Anterior));
    for (const QString& sql : preparo) {
        db::TConsulta q(c, sql);
        q.Executa();
    }
    const TResultado r = Atualiza(c);
    QVERIFY2(r.erro == 0, qPrintable(r.linhas.join(u'\n')));
}

void TstAtualizaBanco::passoPelaMetadeTerminaNaProxima()
{
    QFETCH(QStringList, preparo);
    QFETCH(QString, consulta);
    QFETCH(QString, esperado);
    db::TConexao c;
    AtualizaAnteriorPreparado(c, preparo);
    QCOMPARE(bancos::Valor(c, consulta).toString(), esperado);
    // Only missing lines matter here; lines beyond the current schema's are not looked at.
    const QStringList faltam = DiferencasDoCatalogo(c, m_catalogoAtual, false);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
}

void TstAtualizaBanco::formatosNaoCrescem()
{
    db::TConexao c;
    c.Abre(NovoBanco(TOrigem::Anterior));
    QCOMPARE(Atualiza(c).erro, 0);
    const int formatos = bancos::Formatos(c, QStringLiteral("EXAMES"));
    // More than one format shows that the first run really altered EXAMES, so the comparison after
    // the loop has something to hold steady.
    QVERIFY(formatos > 1);
    // Firebird adds a format when a table's structure is altered and accepts at most 255 of them
    // before a backup and restore is needed. A run that altered EXAMES needlessly would add at
    // least 30 here.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(Atualiza(c).erro, 0);
    QCOMPARE(bancos::Formatos(c, QStringLiteral("EXAMES")), formatos);
}

// The first row for tables, and those for keys, fields and indexes in lower case, show that names
// are found in any letter case. The expected state is kept as an int, so TExistencia needs no
// declaration as a metatype.
void TstAtualizaBanco::verificacoesDoCatalogo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("esperado");
    QTest::newRow("tabela") << "tabela" << "EXAMES" << "" << int(TExistencia::Presente);
    QTest::newRow("tabela em minúsculas") << "tabela" << "exames" << "" << int(TExistencia::Presente);
    QTest::newRow("tabela ausente") << "tabela" << "EXAMESITB" << "" << int(TExistencia::Ausente);
    // This table does exist in the catalogue, but only user tables count as present.
    QTest::newRow("tabela do sistema") << "tabela" << "RDB$RELATIONS" << "" << int(TExistencia::Ausente);
    QTest::newRow("chave") << "chave" << "pk_exames" << "" << int(TExistencia::Presente);
    QTest::newRow("chave ausente") << "chave" << "PK_EXAMESAFR" << "" << int(TExistencia::Ausente);
    QTest::newRow("campo") << "campo" << "medidas" << "obs" << int(TExistencia::Presente);
    // Absent only because m_anterior is never updated: the update itself creates MEDIDAS.TIPO. The
    // same holds for the rows that expect other later additions to be missing.
    QTest::newRow("campo ausente") << "campo" << "MEDIDAS" << "TIPO" << int(TExistencia::Ausente);
    // OBS is a field of MEDIDAS, as a row above shows, so the check has to match table and field
    // together.
    QTest::newRow("campo de outra tabela") << "campo" << "EXAMES" << "OBS" << int(TExistencia::Ausente);
    QTest::newRow("índice") << "indice" << "idx_pacientes_nome" << "" << int(TExistencia::Presente);
    QTest::newRow("índice ausente") << "indice" << "IDX_PACIENTES_NOME_MAIUSC" << "" << int(TExistencia::Ausente);
}

void TstAtualizaBanco::verificacoesDoCatalogo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, nome);
    QFETCH(QString, campo);
    QFETCH(int, esperado);
    // Only the checks are called, not a run, so neither a phrase folder nor a log callback is
    // given. They work on the shared legacy database and must leave it unchanged.
    TAtualizadorBanco a(m_anterior, QString(), {});
    // A type other than "tabela", "chave" or "indice" falls through to the field check, the only
    // one that uses 'campo'.
    auto verifica = [&] {
        if (tipo == u"tabela")
            return a.ExisteTabela(nome);
        if (tipo == u"chave")
            return a.ExisteConstraint(nome);
        if (tipo == u"indice")
            return a.ExisteIndice(nome);
        return a.ExisteCampo(nome, campo);
    };
    QCOMPARE(int(verifica()), esperado);
    // Without a connection the check fails; it never answers "present".
    db::TConexao fechada;
    TAtualizadorBanco semConexao(fechada, QString(), {});
    QCOMPARE(int(tipo == u"tabela"   ? semConexao.ExisteTabela(nome)
                 : tipo == u"chave"  ? semConexao.ExisteConstraint(nome)
                 : tipo == u"indice" ? semConexao.ExisteIndice(nome)
                                     : semConexao.ExisteCampo(nome, campo)),
             int(TExistencia::Falhou));
}

void TstAtualizaBanco::comandoQueFalhaNaoParaAExecucao()
{
    db::TConexao c;
    c.Abre(NovoBanco(TOrigem::Anterior));
    // A check on the discard period makes the update of the stock protocol
    // fail.
    db::TConsulta trava(c, QStringLiteral("ALTER TABLE PROTOCOLOS ADD CONSTRAINT CK_DESCARTE CHECK (DURACAODESCARTE > 0)"));
    trava.Executa();
    // The phrase folder is a path that the test does not create, which adds a second failure
    // unrelated to the constraint.
    const TResultado r = Atualiza(c, m_amb->Arquivo(QStringLiteral("sem-frases")));
    // The error is a state and not a count: it is 1 although more than one step fails in this run.
    QCOMPARE(r.erro, 1);
    const QString falha18 = QString::fromUtf8("Erro ao atualizar o período de descarte do protocolo de 3 dias MRPA.");
    const QString falhaFrases = QString::fromUtf8("Não foi possível atualizar o banco de frases do Pressoria.");
    const int i = r.linhas.indexOf(falha18);
    // indexOf gives -1 for a missing line, and the step is not the first to write to the log, so a
    // valid position is above 0. It also guards the at(i + 1) below.
    QVERIFY2(i > 0, qPrintable(r.linhas.join(u'\n')));
    QVERIFY(r.linhas.at(i + 1).startsWith(QStringLiteral("   "))); // the server's message
    // Every later step still ran.
    QVERIFY(r.linhas.indexOf(QString::fromUtf8("período de sono atualizado com sucesso.")) > i);
    // The log must hold this failure twice, so a single missing folder does not stop the later
    // attempt to load phrases.
    QCOMPARE(r.linhas.count(falhaFrases), 2);
    QVERIFY(r.linhas.indexOf(QStringLiteral("Aumentando tamanho do campo MEDICOSOLICITANTE na tabela Exames...")) > i);
    // This is the closing line of the last step, which shows that the run went through to its end.
    QCOMPARE(r.linhas.last(), QString::fromUtf8("Nenhuma medida, estatística ou média horária sem exame."));
    QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM FRASES")).toInt(), 0);
}

void TstAtualizaBanco::bancoSomenteLeitura()
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    // gfix is Firebird's own command-line tool and may be absent from a machine that can run the
    // other tests, so the test is skipped rather than failed.
    if (gfix.isEmpty())
        QSKIP("gfix não está instalado");
    const QString caminho = NovoBanco(TOrigem::Anterior);
    QProcess p;
    // Changing the mode needs exclusive access to the database. It works at this point because
    // Cria has closed its connection and the test has not yet opened its own.
    p.start(gfix, {QStringLiteral("-mode"), QStringLiteral("read_only"), caminho});
    // False also when the tool could not be started, so the exit code is read only after a real
    // run.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);

    db::TConexao c;
    c.Abre(caminho);
    const TResultado r = Atualiza(c);
    QCOMPARE(r.erro, 1);
    // Each step reports its own failure; none reports success.
    for (const char* linha : {"Erro ao criar a tabela ExameITB.", "Erro ao criar a chave primária na tabela ExameITB.",
                              "Erro ao atualiza a tabela Config.", "Erro ao atualizar a tabela CONFIG",
                              "Erro ao criar o campo TIPO na tabela Medidas.",
                              "Erro ao atualizar as tabelas USUARIOS", "Erro ao atualizar a tabela Pacientes.",
                              "Não foi possível atualizar o banco de frases do Pressoria.",
                              "Não foi possível criar campos novos na tabela Exames.",
                              "Erro ao criar os índices da tabela Pacientes."})
        QVERIFY2(r.linhas.contains(QString::fromUtf8(linha)), linha);
    for (const QString& l : r.linhas)
        QVERIFY2(!l.contains(QStringLiteral("sucesso")), qPrintable(l));
    // The indexes' failure and its reason; nothing lacks its exam, so the
    // removal of children has nothing to write.
    const int indices = r.linhas.indexOf(QString::fromUtf8("Erro ao criar os índices da tabela Pacientes."));
    // value() gives an empty string past the end of the list, so a missing reason fails the check
    // instead of stopping the program.
    QVERIFY(r.linhas.value(indices + 1).startsWith(QStringLiteral("   ")));
    QCOMPARE(r.linhas.last(), QString::fromUtf8("Nenhuma medida, estatística ou média horária sem exame."));
    // Nothing was converted: the name column and the passwords as they were.
    QVERIFY(r.linhas.contains(QStringLiteral("Erro ao converter o campo DCM_PATIENTNAME da tabela Exames.")));
    QVERIFY(r.linhas.contains(QStringLiteral("Erro ao proteger as senhas da tabela Usuarios.")));
    // The blanks around the second password are part of the expected text: a conversion that
    // trimmed it would show here as well.
    QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT LIST(SENHA, '|') FROM (SELECT SENHA FROM USUARIOS ORDER BY ID)"))
                 .toString(),
             QStringLiteral("abcd| segredo "));
}

void TstAtualizaBanco::catalogoInacessivelNaoEhPresenca()
{
    // Every check fails: each step writes its failure line, never the
    // "present" one, and step 39 leaves every column alone.
    db::TConexao fechada;
    // The connection was never opened, so every query the update tries must fail.
    const TResultado r = Atualiza(fechada);
    QCOMPARE(r.erro, 1);
    int falhas = 0;
    for (const QString& l : r.linhas) {
        // Lines that announce a check or a change may contain "exist" in their own wording, so
        // they are left out. In any other line the word would report something as present.
        if (!l.startsWith(QStringLiteral("Verificando")) && !l.startsWith(QStringLiteral("Modificando")))
            QVERIFY2(!l.contains(QStringLiteral("exist")), qPrintable(l));
        QVERIFY2(!l.startsWith(QStringLiteral("Acrescentando")) && !l.startsWith(QStringLiteral("Aumentando")) &&
                     !l.startsWith(QStringLiteral("Criando")) && !l.startsWith(QStringLiteral("Convertendo")) &&
                     !l.startsWith(QStringLiteral("Protegendo")),
                 qPrintable(l));
        // The log words a failure in one of two ways, and both are counted.
        if (l.startsWith(QStringLiteral("Erro")) || l.startsWith(QString::fromUtf8("Não foi")))
            ++falhas;
    }
    // One failure line for each of steps 1 to 38, one per column of step 39,
    // one for each conversion, one for the patients' indexes, one for the
    // children without their exam.
    QCOMPARE(falhas, 38 + 9 + 2 + 1 + 1);
}

void TstAtualizaBanco::senhasEmTextoProtegidas()
{
    // A database of users who never logged in since hashing came: after the
    // update no password is left in clear, and each still logs in with what
    // it had, blanks around it as ever.
    const QString caminho = NovoBanco(TOrigem::Anterior);
    {
        // The inner block ends this connection's life before the data module opens the same file.
        db::TConexao c;
        c.Abre(caminho);
        QCOMPARE(Atualiza(c).erro, 0);
        // Two users are required first, so that the zero counts below cannot come from an empty
        // table.
        QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 2);
        // NOT STARTING WITH gives NULL for a NULL password and would leave that row out of the
        // count, hence the separate IS NULL.
        QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE SENHA NOT STARTING WITH "
                                                 "'$argon2id$v=19$' OR SENHA IS NULL"))
                     .toInt(),
                 0);
        // CONTAINING ignores letter case, so the old passwords are found in any spelling and at
        // any position.
        QCOMPARE(bancos::Valor(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE SENHA CONTAINING 'abcd' "
                                                 "OR SENHA CONTAINING 'segredo'"))
                     .toInt(),
                 0);
    }
    // TUsuario is given no connection, so the data module has to exist, with its own connection
    // open, before a user is loaded.
    TpDataModule dm;
    dm.pSQLConnection.Abre(caminho);
    const struct {
        int id;
        const char* certa;
        // The wrong passwords are near misses: "abc" is the start of "abcd", and "Segredo" differs
        // in its capital and its leading blank. The right one for user 2 leaves out the trailing
        // blank that the stored text had.
        const char* errada;
    } usuarios[] = {{1, "abcd", "abc"}, {2, " segredo", "Segredo"}};
    for (const auto& u : usuarios) {
        TUsuario usuario;
        usuario.Recupera(u.id);
        QVERIFY(!usuario.SenhaEmTextoPuro());
        // Kept before both attempts, so the comparison at the end covers the wrong login as well
        // as the right one.
        const QString antes = usuario.PegaSenha();
        QVERIFY(!usuario.ConfereSenhaDoLogin(QString::fromLatin1(u.errada)));
        QVERIFY(usuario.ConfereSenhaDoLogin(QString::fromLatin1(u.certa)));
        QCOMPARE(usuario.PegaSenha(), antes); // nothing left for the login to write
    }
}

void TstAtualizaBanco::nomeDicomEmUtf8_data()
{
    // The worklist name column as older databases hold it, and as a run
    // stopped half-way leaves it; exam 1 and 2 of the legacy rows.
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QStringList>("esperados"); // "-" for NULL
    // Both names have letters outside ASCII, whose bytes differ between a single-byte character
    // set and UTF-8, so a wrong conversion changes the result.
    const QString conceicao = QString::fromUtf8("CONCEIÇÃO^MARIA"), avila = QString::fromUtf8("ÁVILA^JOÃO");
    // %1 stands inside quotes and %2 does not. The second name can then be the bare word NULL, and
    // a real name has to bring its own quotes.
    const QString nomes = QStringLiteral("UPDATE EXAMES SET DCM_PATIENTNAME = CASE ID WHEN 1 THEN '%1' ELSE %2 END");
    // The name is written as a hexadecimal literal of its UTF-8 bytes, for example c387 for "Ç",
    // so the character set of the connection plays no part in what is stored.
    const QString copiaDoPrimeiro =
        QStringLiteral("UPDATE EXAMES SET DCM_PATIENTNAME_UTF8 = x'%1' WHERE ID = 1")
            .arg(QString::fromLatin1(conceicao.toUtf8().toHex()));
    // OCTETS keeps plain bytes without conversion. The statement is used only by the rows that
    // start from an interrupted run.
    const QString nova = QStringLiteral("ALTER TABLE EXAMES ADD DCM_PATIENTNAME_UTF8 VARCHAR(1024) CHARACTER SET OCTETS");
    QTest::newRow("no código do banco")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD DCM_PATIENTNAME VARCHAR(70)"),
                       nomes.arg(conceicao, QStringLiteral("NULL"))}
        << QStringList{conceicao, "-"};
    // The old column has no character set here, so the server has no information about how its
    // bytes are to be read.
    QTest::newRow("sem conjunto de caracteres")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD DCM_PATIENTNAME VARCHAR(256) CHARACTER SET NONE"),
                       nomes.arg(conceicao, u'\'' + avila + u'\'')}
        << QStringList{conceicao, avila};
    // Exam 1 is already copied and exam 2 is not. The run has to finish the second without
    // spoiling the first.
    QTest::newRow("cópia pela metade")
        << QStringList{QStringLiteral("ALTER TABLE EXAMES ADD DCM_PATIENTNAME VARCHAR(256)"),
                       nomes.arg(conceicao, u'\'' + avila + u'\''), nova, copiaDoPrimeiro}
        << QStringList{conceicao, avila};
    // Only the new column is left, so its content is the sole source: exam 1 keeps its copied
    // name, and exam 2, which has none, ends as NULL.
    QTest::newRow("antiga já retirada") << QStringList{nova, copiaDoPrimeiro} << QStringList{conceicao, "-"};
}

void TstAtualizaBanco::nomeDicomEmUtf8()
{
    QFETCH(QStringList, preparo);
    QFETCH(QStringList, esperados);
    db::TConexao c;
    AtualizaAnteriorPreparado(c, preparo);
    // Extra lines count as well, so a working column left behind that the current schema lacks
    // would fail the test.
    const QStringList diferencas = DiferencasDoCatalogo(c, m_catalogoAtual, true);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
    for (int id = 1; id <= 2; ++id) {
        db::TConsulta q(c, QStringLiteral("SELECT DCM_PATIENTNAME FROM EXAMES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        QVERIFY(!q.Vazia());
        // The bytes are taken as stored and decoded as UTF-8 here. Exam ids start at 1 and the
        // list at 0, hence id - 1.
        const db::TCampo nome = q.Campo(0);
        QCOMPARE(nome.Nulo() ? QStringLiteral("-") : QString::fromUtf8(nome.ComoBytes()), esperados.at(id - 1));
    }
}

void TstAtualizaBanco::filhosSemExameRemovidos_data()
{
    QTest::addColumn<bool>("interrompida"); // a first run fails on the last table
    QTest::newRow("uma execução") << false;
    QTest::newRow("interrompida e retomada") << true;
}

void TstAtualizaBanco::filhosSemExameRemovidos()
{
    // Exams 1 and 2 are stored; 7 and 8 are gone and left their readings,
    // statistics and hourly means behind.
    QFETCH(bool, interrompida);
    db::TConexao c;
    c.Abre(NovoBanco(TOrigem::Atual));
    auto executa = [&](const QString& sql) {
        db::TConsulta q(c, sql);
        q.Executa();
    };
    // The rows per exam differ by table, so the totals in the log tell the tables apart: with two
    // exams gone, 6, 4 and 2 rows are removed.
    const struct {
        const char* tabela;
        int porExame;
    } filhos[] = {{"MEDIDAS", 3}, {"ESTATISTICAS", 2}, {"MEDIAHORARIA", 1}};
    for (int exame : {1, 2})
        executa(QStringLiteral("INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME) VALUES (%1, 1, 0)").arg(exame));
    // Ids run on across the three tables, from 101 to 124 (12 + 8 + 4 rows). In MEDIDAS, exam 1
    // has 101 to 103 and exam 7 has 107 to 109.
    int id = 100;
    for (const auto& f : filhos)
        for (int exame : {1, 2, 7, 8})
            for (int i = 0; i < f.porExame; ++i)
                executa(QStringLiteral("INSERT INTO %1 (ID, IDEXAME) VALUES (%2, %3)")
                            .arg(QLatin1String(f.tabela))
                            .arg(++id)
                            .arg(exame));
    // What each table holds: by a scan of the whole table and through the
    // IDEXAME index.
    auto leitura = [&](const QString& sql) {
        QStringList r;
        db::TConsulta q(c, sql);
        for (q.Abre(); !q.Eof(); q.Proximo())
            r << QStringLiteral("%1:%2").arg(q.Campo(0).ComoInteiro()).arg(q.Campo(1).ComoInteiro());
        // A table scan and an index deliver rows in different orders, so the "id:exam" pairs are
        // sorted before they are joined.
        r.sort();
        return r.join(u' ');
    };
    auto linhas = [&](const char* tabela) {
        // Each PLAN forces the way the server reads, so a row gone from the table but still
        // reachable through the index, or the reverse, would show. The range 0 to 100 takes in the
        // four exam ids used. arg() replaces every %1, so the table's name also completes the
        // index's, as in IDX_MEDIDAS_IDEXAME.
        const QString t = QLatin1String(tabela);
        return leitura(QStringLiteral("SELECT ID, IDEXAME FROM %1 F PLAN (F NATURAL)").arg(t)) + QStringLiteral(" / ") +
               leitura(QStringLiteral("SELECT ID, IDEXAME FROM %1 F WHERE F.IDEXAME BETWEEN 0 AND 100 "
                                      "PLAN (F INDEX (IDX_%1_IDEXAME))")
                           .arg(t));
    };
    // The same with the rows of exams 7 and 8 left out.
    auto semOsApagados = [](const QString& texto) {
        // The " / " between the two readings survives as an element of its own: "101:1 107:7 /
        // 101:1 107:7" becomes "101:1 / 101:1".
        QStringList ficam;
        for (const QString& linha : texto.split(u' '))
            if (!linha.endsWith(QStringLiteral(":7")) && !linha.endsWith(QStringLiteral(":8")))
                ficam << linha;
        return ficam.join(u' ');
    };
    // The expected state is worked out from the state before any run, so both variants of the test
    // must end the same.
    QStringList antes, depois;
    for (const auto& f : filhos) {
        antes << linhas(f.tabela);
        depois << semOsApagados(antes.last());
        // Every row appears twice in the text, once per reading: the 3 rows of exam 7 in MEDIDAS
        // give 6. This confirms that the index reading returns rows at all.
        QVERIFY(antes.last().count(QStringLiteral(":7")) == 2 * f.porExame);
    }

    if (interrompida) {
        // The exception must exist before the trigger that names it. The trigger refuses deletions
        // in MEDIAHORARIA only, so the deletions in the other two tables would stand if they were
        // not undone together with it.
        executa(QStringLiteral("CREATE EXCEPTION E_SEM_EXCLUSAO 'exclusão recusada'"));
        executa(QStringLiteral("CREATE TRIGGER T_SEM_EXCLUSAO FOR MEDIAHORARIA BEFORE DELETE AS BEGIN "
                               "EXCEPTION E_SEM_EXCLUSAO; END"));
        const TResultado r = Atualiza(c);
        QCOMPARE(r.erro, 1);
        const int i = r.linhas.indexOf(QString::fromUtf8("Erro ao remover medidas, estatísticas e médias horárias sem exame."));
        QVERIFY2(i > 0 && r.linhas.value(i + 1).contains(QString::fromUtf8("exclusão recusada")),
                 qPrintable(r.linhas.join(u'\n')));
        // All three or none: the readings and statistics are still there.
        for (size_t k = 0; k < std::size(filhos); ++k)
            QCOMPARE(linhas(filhos[k].tabela), antes.at(int(k)));
        // Dropped in the reverse order, since Firebird refuses to drop an exception that a trigger
        // still uses. The database is then free for the run that completes the work.
        executa(QStringLiteral("DROP TRIGGER T_SEM_EXCLUSAO"));
        executa(QStringLiteral("DROP EXCEPTION E_SEM_EXCLUSAO"));
    }

    const TResultado r = Atualiza(c);
    QVERIFY2(r.erro == 0, qPrintable(r.linhas.join(u'\n')));
    // Exams 7 and 8 together leave 2 x 3 readings, 2 x 2 statistics and 2 x 1 hourly means. The
    // numbers are the same after an interrupted run, as that one removed nothing.
    QVERIFY2(r.linhas.contains(QString::fromUtf8("Removidas 6 medidas, 4 estatísticas e 2 médias horárias sem exame.")),
             qPrintable(r.linhas.join(u'\n')));
    for (size_t k = 0; k < std::size(filhos); ++k)
        QCOMPARE(linhas(filhos[k].tabela), depois.at(int(k)));

    // A second run finds nothing to remove and changes nothing.
    const TResultado segunda = Atualiza(c);
    QCOMPARE(segunda.erro, 0);
    QCOMPARE(segunda.linhas.last(), QString::fromUtf8("Nenhuma medida, estatística ou média horária sem exame."));
    for (size_t k = 0; k < std::size(filhos); ++k)
        QCOMPARE(linhas(filhos[k].tabela), depois.at(int(k)));
}

// Supplies main() with an application object. The generated file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstAtualizaBanco)
#include "tst_atualizabanco.moc"
