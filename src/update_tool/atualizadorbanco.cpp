/*
 * Brings the database schema up to date in a fixed sequence of steps. Schema steps ask the
 * Firebird catalogue what is there and add what is absent, while a few data corrections run every
 * time, so a database already updated can go through the routine again. The Existe methods answer
 * through Conta, and the shared step shapes turn that answer into DDL, log lines and the error
 * flag. Falha records a failed step in m_erro and the sequence goes on. Statements run by Executa
 * commit one by one; the first classification of the measurements uses one transaction instead.
 */
#include "update_tool/atualizadorbanco.h"

#include "platform/cp1252.h"
#include "store/db/banco.h"

#include <exception>

namespace {

QString S(const char16_t* texto) { return QString::fromUtf16(texto); }

// As the recorder texts are compared: blanks and control characters around
// them do not count.
QString SemBrancosNasPontas(const QString& texto)
{
    // Works on the half-open range from inicio to fim. For a blank, EVENTO and a carriage return,
    // 8 units long, inicio stops at 1 and fim at 7, so mid(1, 6) gives EVENTO. In a text of blanks
    // alone the two meet and the result is empty. QString::trimmed would not do the same: it
    // leaves a NUL in place and takes off a no-break space.
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Conta answers Falhou without the server's message, so the steps pass this text to Falha as the
// detail.
const QString kCatalogoFalhou = QString::fromUtf16(u"Não foi possível consultar o catálogo do banco de dados.");

// Columns whose stored text grows with the DICOM worklist; they end at 256.
constexpr int kTamanhoFinal = 256;

} // namespace

TAtualizadorBanco::TAtualizadorBanco(db::TConexao& conexao, QString pastaFrases, TSaida saida)
    : m_conexao(conexao), m_pastaFrases(std::move(pastaFrases)), m_saida(std::move(saida))
{
    // The folder is kept with a closing slash: "Frases" becomes "Frases/", while "Frases/" stays
    // as it is. An empty folder stays empty, since a lone slash would mean the root.
    if (!m_pastaFrases.isEmpty() && !m_pastaFrases.endsWith(u'/'))
        m_pastaFrases += u'/';
}

void TAtualizadorBanco::Escreve(const QString& linha)
{
    if (m_saida)
        m_saida(linha);
}

// Marks the run as failed and logs why. The steps do not set m_erro back to 0, so one failure is
// enough for TAtualizacao to close the run with the error line, even when later steps work. The
// detail is squeezed to a single line, as server messages may hold line breaks.
void TAtualizadorBanco::Falha(const QString& linha, const QString& detalhe)
{
    m_erro = 1;
    Escreve(linha);
    // The server's own words tell the user what to look at.
    if (!detalhe.isEmpty())
        Escreve(QStringLiteral("   ") + detalhe.simplified());
}

// Answers the number of rows the statement touched, which PassoColunas and Passo20TipoMedida use
// to tell whether an UPDATE had work to do. Errors are not caught here: they reach the caller's
// try block, which knows the step's own failure text.
int TAtualizadorBanco::Executa(const QString& sql)
{
    // Each statement commits on its own, so a column added by one is there
    // for the next.
    db::TConsulta q(m_conexao, sql);
    return q.Executa();
}

// Runs a COUNT query and gives one of three answers, so that a failed query is not taken for an
// absent object, which would start an ALTER on a guess. 'nomes' and 'valores' run in parallel:
// valores[i] goes into the parameter nomes[i], so 'valores' must be at least as long. Database
// errors end here as Falhou; other exceptions pass on to the caller.
TExistencia TAtualizadorBanco::Conta(const QString& sql, const QStringList& nomes, const QStringList& valores)
{
    try {
        db::TConsulta q(m_conexao, sql);
        // Firebird stores unquoted names in capitals, so the values are raised before they are
        // compared.
        for (int i = 0; i < nomes.size(); ++i)
            q.Param(nomes[i]).AjustaTexto(MaiusculasAZ(valores[i]));
        q.Abre();
        // A COUNT yields one row even when it counts nothing; no row at all is therefore a
        // failure, not an absence.
        if (q.Vazia())
            return TExistencia::Falhou;
        return q.Campo(QStringLiteral("RESULTADO")).ComoInteiro() > 0 ? TExistencia::Presente : TExistencia::Ausente;
    } catch (const db::EBancoDeDados&) {
        return TExistencia::Falhou;
    }
}

TExistencia TAtualizadorBanco::ExisteTabela(const QString& tabela)
{
    // RDB$SYSTEM_FLAG=0 keeps the engine's own tables out of the count. RDB$RELATIONS also lists
    // views, so a view of this name would count as present.
    return Conta(QStringLiteral("SELECT COUNT(RDB$RELATION_NAME) AS RESULTADO FROM RDB$RELATIONS "
                                "WHERE RDB$SYSTEM_FLAG=0 AND RDB$RELATION_NAME =:TABLE"),
                 {QStringLiteral("TABLE")}, {tabela});
}

TExistencia TAtualizadorBanco::ExisteConstraint(const QString& constraint)
{
    return Conta(QStringLiteral("SELECT COUNT(RDB$CONSTRAINT_NAME) AS RESULTADO FROM RDB$RELATION_CONSTRAINTS "
                                "WHERE RDB$CONSTRAINT_NAME =:CONSTRAINT"),
                 {QStringLiteral("CONSTRAINT")}, {constraint});
}

TExistencia TAtualizadorBanco::ExisteCampo(const QString& tabela, const QString& campo)
{
    // The parameter names stand as FIELD, TABLE, so the values follow as campo, tabela, the
    // reverse of this method's arguments. When the table itself does not exist the count is 0 and
    // the answer is Ausente; the ALTER that follows then fails and is reported.
    return Conta(QStringLiteral("SELECT COUNT(RDB$FIELD_NAME) AS RESULTADO FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$FIELD_NAME =:FIELD AND RDB$RELATION_NAME =:TABLE"),
                 {QStringLiteral("FIELD"), QStringLiteral("TABLE")}, {campo, tabela});
}

// Reads the declared size of a column, which lies in RDB$FIELDS under the domain named by
// RDB$FIELD_SOURCE. nullopt means that there is no such column. Unlike the Existe methods it lets
// database errors out and uses the names as given, so the caller must catch and must pass
// capitals.
std::optional<TAtualizadorBanco::TDescricaoCampo> TAtualizadorBanco::DescreveCampo(const QString& tabela,
                                                                                  const QString& campo)
{
    // RDB$CHARACTER_LENGTH counts characters and is null for columns that are not text; the length
    // in bytes then takes its place. For text, bytes would mislead under a multi-byte character
    // set: 70 characters of UTF8 are declared as 280 bytes, which would pass for longer than 256.
    db::TConsulta q(m_conexao, QStringLiteral(
        "SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS TAMANHO, "
        "COALESCE(F.RDB$CHARACTER_SET_ID, 0) AS CHARSET "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :TABLE AND RF.RDB$FIELD_NAME = :FIELD"));
    q.Param(QStringLiteral("TABLE")).AjustaTexto(tabela);
    q.Param(QStringLiteral("FIELD")).AjustaTexto(campo);
    q.Abre();
    if (q.Vazia())
        return std::nullopt;
    return TDescricaoCampo{int(q.Campo(QStringLiteral("TAMANHO")).ComoInteiro()),
                           int(q.Campo(QStringLiteral("CHARSET")).ComoInteiro())};
}

TExistencia TAtualizadorBanco::ExisteIndice(const QString& indice)
{
    return Conta(QStringLiteral("SELECT COUNT(RDB$INDEX_NAME) AS RESULTADO FROM RDB$INDICES WHERE RDB$INDEX_NAME =:INDICE"),
                 {QStringLiteral("INDICE")}, {indice});
}

// ------------------------------------------------------------ step shapes

void TAtualizadorBanco::PassoComum(const QString& verificando, const std::function<TExistencia()>& verifica,
                                   const QString& acrescentando, const QStringList& comandos,
                                   const QString& sucesso, const QString& existente, const QString& falha)
{
    // An empty 'verificando' makes the step start silently, with neither the separating blank line
    // nor the question. When 'existente' is empty too, a database that is up to date leaves no
    // trace of the step in the log.
    if (!verificando.isEmpty()) {
        Escreve(QString());
        Escreve(verificando);
    }
    try {
        switch (verifica()) {
        case TExistencia::Falhou:
            // Not knowing is not "present": the step did not do its work.
            Falha(falha, kCatalogoFalhou);
            return;
        case TExistencia::Presente:
            if (!existente.isEmpty())
                Escreve(existente);
            return;
        case TExistencia::Ausente:
            break;
        }
        Escreve(acrescentando);
        // The commands run in order and each is committed before the next; an exception skips the
        // rest, and those already done stay.
        for (const QString& comando : comandos)
            Executa(comando);
        if (!sucesso.isEmpty())
            Escreve(sucesso);
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::PassoCampo(const QString& tabela, const QString& campo, const QString& verificando,
                                   const QString& acrescentando, const QString& comando, const QString& sucesso,
                                   const QString& existente, const QString& falha)
{
    PassoComum(verificando, [&] { return ExisteCampo(tabela, campo); }, acrescentando, {comando}, sucesso,
               existente, falha);
}

// Builds the usual texts for one added column. The table goes by two spellings, tabelaSql for the
// catalogue and the DDL and nomeTabela for the log. With EXAMESITB, CONVENIO, ExamesITB and
// VARCHAR(60) it runs ALTER TABLE EXAMESITB ADD CONVENIO VARCHAR(60) and logs "Tabela ExamesITB
// atualizada com sucesso."
void TAtualizadorBanco::PassoCampoSimples(const char* tabelaSql, const char* campoSql, const char* nomeTabela,
                                          const char* tipoSql)
{
    const QString tabela = QString::fromLatin1(tabelaSql), campo = QString::fromLatin1(campoSql),
                  nome = QString::fromLatin1(nomeTabela), tipo = QString::fromLatin1(tipoSql);
    PassoCampo(tabela, campo, QStringLiteral("Verificando se o campo %1 existe na tabela %2...").arg(campo, nome),
               QStringLiteral("Acrescentando o campo %1 na tabela %2...").arg(campo, nome),
               QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, campo, tipo),
               QStringLiteral("Tabela %1 atualizada com sucesso.").arg(nome),
               QStringLiteral("Campo %1 existente na tabela %2.").arg(campo, nome),
               QStringLiteral("Erro ao atualizar a tabela %1.").arg(nome));
}

void TAtualizadorBanco::PassoColunas(const QString& verificando, const QList<TColunaNova>& colunas,
                                     const QString& sucesso, const QString& existente, const QString& falha)
{
    // Treats several columns as one step with one closing line. 'mudou' gathers whether a column
    // was added or a fill changed rows, and at the end it picks between the success line and the
    // 'existente' line.
    Escreve(QString());
    Escreve(verificando);
    bool mudou = false;
    QString ultimoAcrescentando;
    try {
        for (const TColunaNova& c : colunas) {
            switch (ExisteCampo(c.tabela, c.campo)) {
            case TExistencia::Falhou:
                // The remaining columns wait for the next run; those added before this point are
                // committed and will then be found present.
                Falha(falha, kCatalogoFalhou);
                return;
            case TExistencia::Ausente:
                // Columns that share a text, such as RG and CPF in step 32, log it once. Only the
                // text of the last added column is compared, so columns with the same text must
                // stand next to each other in the list.
                if (c.acrescentando != ultimoAcrescentando)
                    Escreve(c.acrescentando);
                ultimoAcrescentando = c.acrescentando;
                Executa(c.ddl);
                mudou = true;
                break;
            case TExistencia::Presente:
                break;
            }
            // The fill also runs for a column that was already present: a run stopped between
            // ALTER and UPDATE leaves nulls, and this mends them. With 3 rows still null the
            // UPDATE answers 3 and the step counts as a change; with none it answers 0 and does
            // not.
            if (!c.preenche.isEmpty() && Executa(c.preenche) > 0)
                mudou = true;
        }
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
        return;
    }
    Escreve(mudou ? sucesso : existente);
}

std::optional<QStringList> TAtualizadorBanco::CamposAusentes(const QString& tabela,
                                                            std::span<const TCampoTexto> campos,
                                                            const QString& falha)
{
    // Three results are possible: nullopt when the catalogue could not be read, with the failure
    // already logged; an empty list when nothing is absent; otherwise the SQL texts of the absent
    // columns in the order of 'campos'. The texts are not looked into here: step 8 passes clauses
    // of one ALTER, step 38 whole statements.
    QStringList ausentes;
    for (const TCampoTexto& c : campos) {
        switch (ExisteCampo(tabela, QString::fromLatin1(c.campo))) {
        case TExistencia::Falhou:
            Falha(falha, kCatalogoFalhou);
            return std::nullopt;
        case TExistencia::Ausente:
            ausentes << QString::fromLatin1(c.texto);
            break;
        case TExistencia::Presente:
            break;
        }
    }
    return ausentes;
}

void TAtualizadorBanco::PassoSemVerificacao(const QString& titulo, const QString& comando, const QString& sucesso,
                                            const QString& falha)
{
    // For corrections made at each run without asking the catalogue. An UPDATE that matches no row
    // is no error, so the success line appears then too.
    Escreve(QString());
    Escreve(titulo);
    try {
        Executa(comando);
        Escreve(sucesso);
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}

// ------------------------------------------------------------ the routine

void TAtualizadorBanco::AtualizaBancoDeDados()
{
    // The order carries dependencies: step 31 alters the tables that steps 1 and 15 create, and
    // step 39 widens columns that steps 25 to 30 and 38 add with shorter types. The calls return
    // nothing and are not tested here, so the next one is made whatever m_erro holds.
    Escreve(S(u"Iniciando atualização do banco de dados ..."));
    Passos1a19();
    Passo20TipoMedida();
    Passos21a35();
    Passo36Frases();
    Passo37FrasesDipper();
    Passo38CamposDicom();
    Passo39TamanhoCampos();
    PassoNomePacienteDicom();
    PassoSenhasProtegidas();
    PassoIndicesPacientes();
    PassoFilhosSemExame();
}

void TAtualizadorBanco::Passos1a19()
{
    // Describes the table as step 1 creates it. A table that already exists does not see this text
    // again, so a column added later needs a step of its own, as IDINTEGRADOR has in step 31. ID
    // is NOT NULL because the primary key of step 2 requires it.
    const QString tabelaItb = QStringLiteral(
        "CREATE TABLE EXAMESITB ( ID INTEGER NOT NULL, IDPACIENTE INTEGER NOT NULL, IDRESPONSAVEL INTEGER NOT NULL, "
        "DATAEXAME TIMESTAMP NOT NULL, TIPOEXAME INTEGER NOT NULL, MEDICOSOLICITANTE VARCHAR(60), CONVENIO VARCHAR(60), "
        "OBSPACIENTE BLOB SUB_TYPE 1 SEGMENT SIZE 80, OBSEXAME BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
        "LAUDO BLOB SUB_TYPE 0 SEGMENT SIZE 80, INDICACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
        "MEDICAMENTOSEMUSO BLOB SUB_TYPE 1 SEGMENT SIZE 80, PESO FLOAT, ALTURA FLOAT, IMC FLOAT, "
        "PASBRAQUIALDIREITA INTEGER, PASBRAQUIALESQUERDA INTEGER, PASTIBIALDIREITA INTEGER, PASTIBIALESQUERDA INTEGER, "
        "PASPEDIOSADIREITA INTEGER, PASPEDIOSAESQUERDA INTEGER, PASTORNOZELODIREITO INTEGER, "
        "PASTORNOZELOESQUERDO INTEGER, ITBDIREITO FLOAT, ITBESQUERDO FLOAT, TIPORESULTADO INTEGER, "
        "ITBSELECIONADO INTEGER, METODOMEDIDA INTEGER)");
    const QString tabelaAfr = QStringLiteral(
        "CREATE TABLE EXAMESAFR ( ID INTEGER NOT NULL, IDPACIENTE INTEGER NOT NULL, IDRESPONSAVEL INTEGER NOT NULL, "
        "DATAEXAME TIMESTAMP NOT NULL, TIPOEXAME INTEGER NOT NULL, MEDICOSOLICITANTE VARCHAR(60), CONVENIO VARCHAR(60), "
        "OBSPACIENTE BLOB SUB_TYPE 1 SEGMENT SIZE 80, OBSEXAME BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
        "LAUDO BLOB SUB_TYPE 0 SEGMENT SIZE 80, INDICACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
        "MEDICAMENTOSEMUSO BLOB SUB_TYPE 1 SEGMENT SIZE 80, PESO FLOAT, ALTURA FLOAT, IMC FLOAT, RACA INTEGER, "
        "CREATININA FLOAT, ALBUMINA FLOAT, RESULTADOCOCKROFT FLOAT, RESULTADOMDRD FLOAT, RESULTADOSANAKA FLOAT, "
        "CLASSIFICACAOMDRD INTEGER)");
    const QString examesAtualizada = QStringLiteral("Tabela Exames atualizada com sucesso.");
    const QString erroExames = QStringLiteral("Erro ao atualizar a tabela Exames.");
    const QString chaveCriada = S(u"Chave primária criada com sucesso.");

    // 1, 2, 3: the ITB exam table, its key and its insurer.
    PassoComum(QStringLiteral("Verificando se a tabela ExameITB existe ..."),
               [&] { return ExisteTabela(QStringLiteral("EXAMESITB")); },
               QStringLiteral("Criando a tabela ExameITB..."), {tabelaItb},
               QStringLiteral("Tabela ExameITB criada com sucesso."), QStringLiteral("Tabela ExameITB existente."),
               QStringLiteral("Erro ao criar a tabela ExameITB."));
    // The key is a step apart from the table, so a run that created the table but not the key
    // makes up for it next time. Repeated ID values in the table make the ALTER fail, and the step
    // reports it.
    PassoComum(S(u"Verificando se a chave primária da tabela ExameITB existe ..."),
               [&] { return ExisteConstraint(QStringLiteral("PK_EXAMESITB")); },
               S(u"Criando a chave primária da tabela ExameITB..."),
               {QStringLiteral("ALTER TABLE EXAMESITB ADD CONSTRAINT PK_EXAMESITB PRIMARY KEY (ID)")}, chaveCriada,
               S(u"Chave primária da tabela ExameITB existente."),
               S(u"Erro ao criar a chave primária na tabela ExameITB."));
    // CONVENIO is already in the CREATE TABLE text, so it is found present on a table just
    // created; the step serves a table that was made without the column.
    PassoCampoSimples("EXAMESITB", "CONVENIO", "ExamesITB", "VARCHAR(60)");

    // 4: ITB measuring method setting.
    PassoCampoSimples("CONFIG", "METODO_MEDIDA_ITB", "Config", "INTEGER");

    // 5: whole-exam limits, each column with its stock value.
    {
        QList<TColunaNova> limites;
        const struct { const char* campo; int valor; } tabela[] = {
            {"MAIOR_LIM_PAS_TOT", 125}, {"MAIOR_LIM_PAD_TOT", 75}, {"MAIOR_LIM_FC_TOT", 100},
            {"MENOR_LIM_PAS_TOT", 100}, {"MENOR_LIM_PAD_TOT", 60}, {"MENOR_LIM_FC_TOT", 50},
        };
        // Each row becomes a column with its own fill. For the first one it reads UPDATE CONFIG
        // SET MAIOR_LIM_PAS_TOT=125 WHERE MAIOR_LIM_PAS_TOT IS NULL: the first arg replaces both
        // %1 and the second then takes %2. A limit already set, say 130, is not null and stays.
        for (const auto& l : tabela) {
            const QString campo = QString::fromLatin1(l.campo);
            limites.append({QStringLiteral("CONFIG"), campo,
                            QStringLiteral("Acrescentando o campo %1 na tabela Config...").arg(campo),
                            QStringLiteral("ALTER TABLE CONFIG ADD %1 INTEGER").arg(campo),
                            QStringLiteral("UPDATE CONFIG SET %1=%2 WHERE %1 IS NULL").arg(campo).arg(l.valor)});
        }
        PassoColunas(QStringLiteral("Verificando se o campo MAIOR_LIM_PAS_TOT existe na tabela Config..."), limites,
                     QStringLiteral("Tabela Config atualizada com sucesso."),
                     QStringLiteral("Campo MAIOR_LIM_PAS_TOT existente na tabela Config."),
                     QStringLiteral("Erro ao atualiza a tabela Config."));
    }

    // 6, 7: regression-index option, telemedicine mode.
    PassoCampoSimples("CONFIG", "VWKARAI", "Config", "INTEGER");
    PassoCampo(QStringLiteral("CONFIG"), QStringLiteral("TELEMEDICINA"),
               QStringLiteral("Verificando se o campo TELEMEDICINA existe na tabela CONFIG..."),
               QStringLiteral("Acrescentando o campo TELEMEDICINA na tabela CONFIG..."),
               QStringLiteral("ALTER TABLE CONFIG ADD TELEMEDICINA INTEGER DEFAULT 0"), QString(),
               QStringLiteral("O campo TELEMEDICINA existe na tabela CONFIG."),
               QStringLiteral("Erro ao atualizar a tabela CONFIG"));

    // 8: DICOM and proxy settings.
    Passo8CamposDicom();

    // 9 to 14.
    PassoCampoSimples("CONFIG", "LER_ONDAS", "Config", "INTEGER");
    PassoCampoSimples("ESTATISTICAS", "BIP", "Estatisticas", "SMALLINT");
    PassoCampoSimples("PERIODOS", "BIP", "Periodos", "SMALLINT");
    // Exams without a value get -1 instead of null. The list holds a single column, but
    // PassoColunas is the shape that can carry a fill; PassoCampo has no place for one.
    PassoColunas(QStringLiteral("Verificando se o campo HIPERTENSOPRIMARIO existe na tabela Exames..."),
                 {{QStringLiteral("EXAMES"), QStringLiteral("HIPERTENSOPRIMARIO"),
                   QStringLiteral("Acrescentando o campo HIPERTENSOPRIMARIO na tabela Exames..."),
                   QStringLiteral("ALTER TABLE EXAMES ADD HIPERTENSOPRIMARIO SMALLINT"),
                   QStringLiteral("UPDATE EXAMES SET HIPERTENSOPRIMARIO=-1 WHERE HIPERTENSOPRIMARIO IS NULL")}},
                 examesAtualizada, QStringLiteral("Campo HIPERTENSOPRIMARIO existente na tabela Exames."),
                 erroExames);
    PassoCampoSimples("EXAMES", "CONVENIO", "Exames", "VARCHAR(60)");
    PassoCampoSimples("EXAMES", "NOMEPARAEXPORTACAO", "Exames", "VARCHAR(255)");

    // 15, 16, 17: the renal-function exam table, its insurer and its key.
    PassoComum(QStringLiteral("Verificando se a tabela ExameAFR existe ..."),
               [&] { return ExisteTabela(QStringLiteral("EXAMESAFR")); },
               QStringLiteral("Criando a tabela ExameAFR..."), {tabelaAfr},
               QStringLiteral("Tabela ExameAFR criada com sucesso."), QStringLiteral("Tabela ExameAFR existente."),
               QStringLiteral("Erro ao criar a tabela ExameAFR."));
    PassoCampoSimples("EXAMESAFR", "CONVENIO", "ExameAFR", "VARCHAR(60)");
    PassoComum(S(u"Verificando se a chave primária da tabela ExameAFR existe ..."),
               [&] { return ExisteConstraint(QStringLiteral("PK_EXAMESAFR")); },
               S(u"Criando a chave primária da tabela ExameAFR..."),
               {QStringLiteral("ALTER TABLE EXAMESAFR ADD CONSTRAINT PK_EXAMESAFR PRIMARY KEY (ID)")}, chaveCriada,
               S(u"Chave primária da tabela ExameAFR existente."),
               S(u"Erro ao criar a chave primária na tabela ExameAFR."));

    // 18, 19: stock rows corrected at every run.
    PassoSemVerificacao(S(u"Atualizando período de descarte protocolo de 3 dias MRPA ..."),
                        QStringLiteral("UPDATE PROTOCOLOS SET DURACAODESCARTE=0 WHERE NOME='Protocolo de MRPA 3 dias'"),
                        QStringLiteral("protocolo de 3 dias MRPA atualizado com sucesso."),
                        S(u"Erro ao atualizar o período de descarte do protocolo de 3 dias MRPA."));
    // The row is found by its stored name, accent included; a period that was renamed no longer
    // matches and keeps its type.
    PassoSemVerificacao(S(u"Atualizando período de sono ..."),
                        S(u"UPDATE PERIODOS SET TIPOPERIODO=2 WHERE NOME='Período de Sono (MAPA)'"),
                        S(u"período de sono atualizado com sucesso."), S(u"Erro ao atualizar o período de sono."));
}

void TAtualizadorBanco::Passo8CamposDicom()
{
    static const TCampoTexto kCampos[] = {
        {"DCM_MODALITY", "ADD DCM_MODALITY           VARCHAR(4) DEFAULT 'MAPA' NOT NULL"},
        {"DCM_SERVIDORWORKLIST", "ADD DCM_SERVIDORWORKLIST   VARCHAR(64)"},
        {"DCM_PORTAWORKLIST", "ADD DCM_PORTAWORKLIST      INTEGER DEFAULT 0 NOT NULL"},
        {"DCM_LOCALAEWORKLIST", "ADD DCM_LOCALAEWORKLIST    VARCHAR(60)"},
        {"DCM_TARGETAEWORKLIST", "ADD DCM_TARGETAEWORKLIST   VARCHAR(60)"},
        {"DCM_SERVIDORENVIO", "ADD DCM_SERVIDORENVIO      VARCHAR(64)"},
        {"DCM_PORTAENVIO", "ADD DCM_PORTAENVIO         INTEGER DEFAULT 0 NOT NULL"},
        {"DCM_TARGETAEENVIO", "ADD DCM_TARGETAEENVIO      VARCHAR(60)"},
        {"DCM_LOCALAEENVIO", "ADD DCM_LOCALAEENVIO       VARCHAR(60)"},
        {"PROXY_IP", "ADD PROXY_IP               VARCHAR(64)"},
        {"PROXY_PORTA", "ADD PROXY_PORTA            INTEGER DEFAULT 0 NOT NULL"},
        {"PROXY_LOGIN", "ADD PROXY_LOGIN            VARCHAR(32)"},
        {"PROXY_SENHA", "ADD PROXY_SENHA            VARCHAR(32)"},
        {"PROXY_USAR", "ADD PROXY_USAR             INTEGER DEFAULT 0 NOT NULL"},
    };
    const QString falha = QStringLiteral("Erro ao atualizar a tabela CONFIG");
    Escreve(QString());
    Escreve(QStringLiteral("Verificando se os campos DICOM existem na tabela CONFIG..."));
    const std::optional<QStringList> clausulas = CamposAusentes(QStringLiteral("CONFIG"), kCampos, falha);
    if (!clausulas)
        return;
    if (clausulas->isEmpty()) {
        Escreve(QStringLiteral("Os campos de configuracao DICOM existem na tabela CONFIG."));
        return;
    }
    try {
        // One ALTER adds the absent columns together, so they appear all or none, and the table
        // gains one format instead of up to fourteen. If just PROXY_IP and PROXY_USAR are absent,
        // the statement has two ADD clauses parted by a comma.
        Executa(QStringLiteral("ALTER TABLE CONFIG ") + clausulas->join(u','));
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::Passo20TipoMedida()
{
    const QString erroClassificar = QStringLiteral("Erro ao classificar e atualizar a tabela de medidas.");
    Escreve(QString());
    Escreve(QStringLiteral("Verificando se o campo TIPO existe na tabela Medidas..."));
    const TExistencia existe = ExisteCampo(QStringLiteral("MEDIDAS"), QStringLiteral("TIPO"));
    if (existe == TExistencia::Falhou) {
        Falha(erroClassificar, kCatalogoFalhou);
        return;
    }
    if (existe == TExistencia::Presente) {
        try {
            // Only rows still without a type are touched, and of those only the ones with both
            // pressures above zero: 120 by 80 with no type becomes 'M', while a row with PAS 0
            // stays null.
            const int n = Executa(QStringLiteral(
                "UPDATE MEDIDAS SET TIPO = 'M' WHERE PAS > 0 AND PAD > 0 AND TIPO IS NULL"));
            if (n > 0)
                Escreve(S(u"Medidas foram atualizadas na base de dados, marcação do tipo de medida."));
        } catch (const std::exception& e) {
            Falha(erroClassificar, QString::fromStdString(e.what()));
            return;
        }
        Escreve(QStringLiteral("Campo TIPO existente na tabela de MEDIDAS."));
        return;
    }

    Escreve(QStringLiteral("Acrescentando o campo TIPO na tabela Medidas..."));
    try {
        // This commits before the transaction below is opened; the UPDATE statements in it name
        // TIPO and could not be prepared until the column is there.
        Executa(QStringLiteral("ALTER TABLE MEDIDAS ADD TIPO VARCHAR(1)"));
    } catch (const std::exception& e) {
        Falha(QStringLiteral("Erro ao criar o campo TIPO na tabela Medidas."), QString::fromStdString(e.what()));
        return;
    }
    Escreve(QStringLiteral("Tabela Medidas atualizada com sucesso."));

    Escreve(QString());
    Escreve(QStringLiteral("Classificando e atualizando medidas de todos os exames ..."));
    try {
        // The two recorder event texts, blanks and control characters
        // around them and the case of a to z aside, are events; the rest
        // are measurements. Done in one transaction: all rows or none.
        const QString bateria = MaiusculasAZ(QStringLiteral("EVENTO - Troca de Baterias"));
        const QString botao = MaiusculasAZ(S(u"EVENTO - Botão de evento pressionado"));
        db::TTransacao t(m_conexao);
        db::TConsulta medidas(m_conexao, QStringLiteral("SELECT ID, OBS FROM MEDIDAS"), &t);
        medidas.Abre();
        int total = 0;
        db::TConsulta evento(m_conexao, QStringLiteral("UPDATE MEDIDAS SET TIPO='E' WHERE ID=:ID"), &t);
        // 'total' counts the rows read, events or not. With 500 rows of which 3 are events it ends
        // at 500: the loop marks 3 as 'E', and the UPDATE after it, which takes the rows still
        // null, marks the other 497 as 'M'.
        for (; !medidas.Eof(); medidas.Proximo(), ++total) {
            const QString obs = MaiusculasAZ(SemBrancosNasPontas(medidas.Campo(QStringLiteral("OBS")).ComoTexto()));
            if (obs == bateria || obs == botao) {
                evento.Param(QStringLiteral("ID")).AjustaInteiro(medidas.Campo(QStringLiteral("ID")).ComoInteiro());
                evento.Executa();
            }
        }
        db::TConsulta resto(m_conexao, QStringLiteral("UPDATE MEDIDAS SET TIPO='M' WHERE TIPO IS NULL"), &t);
        resto.Executa();
        t.Confirma();
        // Two lines go out in one call; GravaLog splits the text at the line feed when it saves.
        Escreve(S(u"Classificação e atualização das medidas de todos os exames realizada com sucesso.") + u'\n' +
                QStringLiteral("Total de medidas Atualizada - ") + QString::number(total));
    } catch (const std::exception& e) {
        Falha(erroClassificar, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::Passos21a35()
{
    const QString erroExames = QStringLiteral("Erro ao atualizar as tabelas Exames");

    // 21 to 24: no C, K or E line.
    PassoCampo(QStringLiteral("USUARIOS"), QStringLiteral("ASSINATURA"), QString(),
               QStringLiteral("Acrescentando o campo ASSINATURA na tabela USUARIOS..."),
               QStringLiteral("ALTER TABLE USUARIOS ADD ASSINATURA BLOB SUB_TYPE 0 SEGMENT SIZE 4096"), QString(),
               QString(), QStringLiteral("Erro ao atualizar as tabelas USUARIOS"));
    // With the question, success and present texts empty, these columns log something only when
    // they are added or fail.
    const struct { const char* campo; const char* tipo; } kEnvio[] = {
        {"EXAME_ENVIADO", "SMALLINT DEFAULT 0"}, {"DATALAUDO", "TIMESTAMP"}, {"LAUDO_ENVIADO", "SMALLINT DEFAULT 0"}};
    for (const auto& c : kEnvio) {
        const QString campo = QString::fromLatin1(c.campo);
        PassoCampo(QStringLiteral("EXAMES"), campo, QString(),
                   QStringLiteral("Acrescentando o campo %1 na tabela Exames...").arg(campo),
                   QStringLiteral("ALTER TABLE EXAMES ADD %1 %2").arg(campo, QString::fromLatin1(c.tipo)), QString(),
                   QString(), erroExames);
    }

    // 25 to 30: DICOM identifiers of an exam; C but no K or E line.
    const struct { const char* campo; const char* tipo; } kDicom[] = {
        {"DCM_PATIENTNAME", "VARCHAR(70)"}, {"DCM_STUDYINSTANCEUID", "VARCHAR(70)"}, {"DCM_PATIENTID", "VARCHAR(70)"},
        {"DCM_EXAMEDICOM", "INTEGER"},      {"DCM_STATUSEXAME", "INTEGER"},          {"DCM_ACCESSIONNUMBER", "VARCHAR(70)"},
    };
    for (const auto& c : kDicom) {
        const QString campo = QString::fromLatin1(c.campo);
        PassoCampo(QStringLiteral("EXAMES"), campo,
                   QStringLiteral("Verificando se o campo %1 existe na tabela Exame ...").arg(campo),
                   QStringLiteral("Acrescentando o campo %1 na tabela Exames...").arg(campo),
                   QStringLiteral("ALTER TABLE EXAMES ADD %1 %2").arg(campo, QString::fromLatin1(c.tipo)), QString(),
                   QString(), erroExames);
    }

    // 31: integration identifier of the three exam tables, each checked.
    QList<TColunaNova> integrador;
    for (const auto& [tabela, nome] : {std::pair{"EXAMES", "Exames"}, std::pair{"EXAMESAFR", "ExamesAFR"},
                                       std::pair{"EXAMESITB", "ExamesITB"}}) {
        const QString t = QString::fromLatin1(tabela);
        // The empty last text means no fill, so existing exams keep null. The adding text differs
        // by table, so PassoColunas logs it for each table it alters.
        integrador.append({t, QStringLiteral("IDINTEGRADOR"),
                           QStringLiteral("Acrescentando o campo IDINTEGRADOR na tabela %1...").arg(QLatin1String(nome)),
                           QStringLiteral("ALTER TABLE %1 ADD IDINTEGRADOR INTEGER").arg(t), QString()});
    }
    PassoColunas(QStringLiteral("Verificando se o campo IDINTEGRADOR existe nas tabelas Exames, ExamesAFR e ExamesITB ..."),
                 integrador, QStringLiteral("Tabelas Exames, ExamesAFR e ExamesITB atualizada com sucesso."),
                 QStringLiteral("Campo IDINTEGRADOR existente nas tabelas Exames, ExamesAFR e ExamesITB."),
                 QStringLiteral("Erro ao atualizar as tabelas Exames, ExamesAFR e ExamesITB."));

    // 32: patient identity documents, each column filled with an empty text.
    const QString rgCpf = QStringLiteral("Acrescentando os campos RG e CPF na tabela Pacientes...");
    // The DEFAULT serves rows inserted later without a value; the UPDATE gives an empty text to
    // the patients already registered that hold null.
    PassoColunas(QStringLiteral("Verificando se os campos RG e CPF existem na tabela Pacientes ..."),
                 {{QStringLiteral("PACIENTES"), QStringLiteral("RG"), rgCpf,
                   QStringLiteral("ALTER TABLE PACIENTES\nADD RG  VARCHAR(21) DEFAULT ''"),
                   QStringLiteral("UPDATE PACIENTES\nSET RG='' WHERE RG IS NULL")},
                  {QStringLiteral("PACIENTES"), QStringLiteral("CPF"), rgCpf,
                   QStringLiteral("ALTER TABLE PACIENTES\nADD CPF VARCHAR(17) DEFAULT ''"),
                   QStringLiteral("UPDATE PACIENTES\nSET CPF='' WHERE CPF IS NULL")}},
                 QStringLiteral("Tabela Pacientes atualizada com sucesso."),
                 QStringLiteral("Campos RG e CPF existem na tabela Pacientes."),
                 QStringLiteral("Erro ao atualizar a tabela Pacientes."));

    // 33, 34: recorder identity and firmware of an exam.
    PassoColunas(QStringLiteral("Verificando se o campo GRAVADOR existe na tabela Exames ..."),
                 {{QStringLiteral("EXAMES"), QStringLiteral("GRAVADOR"),
                   QStringLiteral("Acrescentando o campo GRAVADOR na tabela Exames..."),
                   QStringLiteral("ALTER TABLE EXAMES\nADD GRAVADOR VARCHAR(41) DEFAULT ''"),
                   QStringLiteral("UPDATE EXAMES\nSET GRAVADOR='' WHERE GRAVADOR IS NULL")}},
                 QStringLiteral("Tabela Exames atualizada com sucesso."),
                 QStringLiteral("O Campo GRAVADOR existe na tabela Exames."),
                 QStringLiteral("Erro ao atualizar a tabela Exames."));
    // FIRMWARE has no fill, unlike GRAVADOR, so code that reads it has to expect null in earlier
    // exams.
    PassoCampoSimples("EXAMES", "FIRMWARE", "Exames", "VARCHAR(20)");

    // 35: pressure waveform of a measurement.
    PassoCampo(QStringLiteral("MEDIDAS"), QStringLiteral("FORMADEONDA"),
               QStringLiteral("Verificando se o campo FormaDeOnda existe na tabela Medidas ..."),
               QStringLiteral("Acrescentando o campo FORMADEONDA na tabela Medidas..."),
               QStringLiteral("ALTER TABLE MEDIDAS\nADD FORMADEONDA BLOB SUB_TYPE 0 SEGMENT SIZE 32"),
               QStringLiteral("Tabela Medidas atualizada com sucesso."),
               QStringLiteral("O Campo FormaDeOnda existe na tabela Medidas."),
               QStringLiteral("Erro ao atualizar a tabela Medidas."));
}

void TAtualizadorBanco::Passo38CamposDicom()
{
    static const TCampoTexto kCampos[] = {
        {"DCM_REQPROCDESC", "ALTER TABLE EXAMES ADD DCM_REQPROCDESC           VARCHAR(61);"},
        {"DCM_PATIENT_SIZE", "ALTER TABLE EXAMES ADD DCM_PATIENT_SIZE          VARCHAR(10);"},
        {"DCM_PATIENT_WEIGHT", "ALTER TABLE EXAMES ADD DCM_PATIENT_WEIGHT        VARCHAR(10);"},
        {"DCM_MODALITY", "ALTER TABLE EXAMES ADD DCM_MODALITY              VARCHAR(5);"},
    };
    const QString falha = S(u"Não foi possível criar campos novos na tabela Exames.");
    const std::optional<QStringList> comandos = CamposAusentes(QStringLiteral("EXAMES"), kCampos, falha);
    if (!comandos || comandos->isEmpty())
        return;
    Escreve(QString());
    Escreve(QStringLiteral("Criando campos novos na tabela Exames ..."));
    try {
        // Here the texts are complete statements, each run and committed alone: if the third
        // fails, the first two stay and the next run finds only the others absent.
        for (const QString& comando : *comandos)
            Executa(comando);
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::Passo39TamanhoCampos()
{
    static const char* const kCampos[] = {
        "DCM_PATIENTNAME",  "DCM_STUDYINSTANCEUID", "DCM_PATIENTID", "DCM_ACCESSIONNUMBER", "DCM_REQPROCDESC",
        "DCM_PATIENT_SIZE", "DCM_PATIENT_WEIGHT",   "DCM_MODALITY",  "MEDICOSOLICITANTE",
    };
    const QString falha = QStringLiteral("Erro ao atualizar as tabelas Exames");
    Escreve(QString());
    Escreve(QStringLiteral("Modificando o tamanho dos campos DICOM existentes na tabela Exame ..."));
    for (const char* nome : kCampos) {
        const QString campo = QString::fromLatin1(nome);
        // Every ALTER makes a new format of the table and Firebird keeps at
        // most 255 of them, so a column is altered only while it is short.
        int tamanho = 0;
        // A column that cannot be described or altered is reported and the loop goes on to the
        // next, since the columns do not depend on each other.
        try {
            const std::optional<TDescricaoCampo> descricao = DescreveCampo(QStringLiteral("EXAMES"), campo);
            if (!descricao)
                continue; // no such column
            tamanho = descricao->tamanho;
        } catch (const std::exception& e) {
            Falha(falha, QString::fromStdString(e.what()));
            continue;
        }
        // DCM_PATIENTNAME is added with 70 characters and so is altered; on the next run it reads
        // 256 and is passed over. A column already longer is left alone too, as Firebird refuses
        // to shorten a text column this way.
        if (tamanho >= kTamanhoFinal)
            continue;
        Escreve(QStringLiteral("Aumentando tamanho do campo ") + campo + QStringLiteral(" na tabela Exames..."));
        try {
            // The 256 in this text must stay equal to kTamanhoFinal: with a smaller number here
            // the column would still count as short and be altered again at every run, using up
            // the table's formats.
            Executa(QStringLiteral("ALTER TABLE EXAMES ALTER ") + campo + QStringLiteral(" TYPE VARCHAR(256)"));
        } catch (const std::exception& e) {
            Falha(falha, QString::fromStdString(e.what()));
        }
    }
}

// Creates the absent indexes one by one, each committed as it is made. Firebird walks an index in
// one direction only, hence the ascending and descending pairs; the ID after the sort column gives
// patients with equal values a fixed order. The two COMPUTED BY indexes serve only conditions
// written with the same expression, UPPER(NOME) or UPPER(PRONTUARIO).
void TAtualizadorBanco::PassoIndicesPacientes()
{
    // As in the current schema; building one on a large register takes a
    // second or so, once.
    static const char* const kIndices[][2] = {
        {"IDX_PACIENTES_NOME_ID", "CREATE INDEX IDX_PACIENTES_NOME_ID ON PACIENTES (NOME, ID)"},
        {"IDX_PACIENTES_NOME_ID_D", "CREATE DESCENDING INDEX IDX_PACIENTES_NOME_ID_D ON PACIENTES (NOME, ID)"},
        {"IDX_PACIENTES_NASC_ID", "CREATE INDEX IDX_PACIENTES_NASC_ID ON PACIENTES (DATANASCIMENTO, ID)"},
        {"IDX_PACIENTES_NASC_ID_D", "CREATE DESCENDING INDEX IDX_PACIENTES_NASC_ID_D ON PACIENTES (DATANASCIMENTO, ID)"},
        {"IDX_PACIENTES_PRONT_ID", "CREATE INDEX IDX_PACIENTES_PRONT_ID ON PACIENTES (PRONTUARIO, ID)"},
        {"IDX_PACIENTES_PRONT_ID_D", "CREATE DESCENDING INDEX IDX_PACIENTES_PRONT_ID_D ON PACIENTES (PRONTUARIO, ID)"},
        {"IDX_PACIENTES_ID_D", "CREATE DESCENDING INDEX IDX_PACIENTES_ID_D ON PACIENTES (ID)"},
        {"IDX_PACIENTES_NOME_MAIUSC", "CREATE INDEX IDX_PACIENTES_NOME_MAIUSC ON PACIENTES COMPUTED BY (UPPER(NOME))"},
        {"IDX_PACIENTES_PRONT_MAIUSC",
         "CREATE INDEX IDX_PACIENTES_PRONT_MAIUSC ON PACIENTES COMPUTED BY (UPPER(PRONTUARIO))"},
    };
    const QString falha = S(u"Erro ao criar os índices da tabela Pacientes.");
    Escreve(QString());
    Escreve(S(u"Verificando os índices da tabela Pacientes ..."));
    bool criou = false;
    for (const auto& [nome, comando] : kIndices) {
        // In this switch 'continue' moves on to the next index, while 'break' leaves only the
        // switch and so reaches the creation below.
        switch (ExisteIndice(QString::fromLatin1(nome))) {
        case TExistencia::Falhou: Falha(falha, kCatalogoFalhou); return;
        case TExistencia::Presente: continue;
        case TExistencia::Ausente: break;
        }
        Escreve(S(u"Criando o índice %1 na tabela Pacientes...").arg(QString::fromLatin1(nome)));
        try {
            Executa(QString::fromLatin1(comando));
        } catch (const db::EBancoDeDados& e) {
            // The indexes made so far stay; the next run finds them present and tries again from
            // this one.
            Falha(falha, e.Mensagem());
            return;
        }
        criou = true;
    }
    Escreve(criou ? S(u"Índices da tabela Pacientes criados com sucesso.") : S(u"Índices da tabela Pacientes existentes."));
}
