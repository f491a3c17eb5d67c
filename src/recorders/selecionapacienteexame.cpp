/*
 * Decides which patient and exam receive a recorder's readings, working on the current rows of two
 * datasets reached through pDataModule. Escolhe reloads them, runs the given callback and reads
 * the ids from the rows then current. Confirma checks the exam's presence, type and status in that
 * order before it accepts; Cancela records a refusal, and both allow closing.
 */
#include "recorders/selecionapacienteexame.h"

#include "platform/mensagens.h"
#include "store/datamodule.h"
#include "store/solvira.h"
#include "store/tipoexame.h"

#include <stdexcept>

namespace {
const QString kTitulo = QStringLiteral("Pressoria");

TpDataModule& Dados()
{
    // Throws before a null module can be dereferenced, so callers use the reference without a
    // test.
    if (!pDataModule)
        throw std::runtime_error("Não há conexão com a base de dados.");
    return *pDataModule;
}

void Avisa(const QString& texto) { MostraMensagem(texto, kTitulo, TIconeMensagem::Informacao); }
} // namespace

const QStringList& TSelecionaPacienteExame::CamposOrdenaveis()
{
    static const QStringList campos{QStringLiteral("NOME"), QStringLiteral("DATANASCIMENTO"),
                                    QStringLiteral("PRONTUARIO")};
    return campos;
}

int TSelecionaPacienteExame::StatusDoExame(int idExame)
{
    db::TConsulta q(Dados().pSQLConnection, QStringLiteral("SELECT STATUSEXAME FROM EXAMES WHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
    q.Abre();
    // An exam not found in the table reads as status 0, which Confirma does not refuse.
    return q.Eof() ? 0 : int(q.Campo(QStringLiteral("STATUSEXAME")).ComoInteiro());
}

bool TSelecionaPacienteExame::Confirma()
{
    TModeloConsulta& exames = Dados().pSQLClientDataSetExames;
    if (exames.Vazio() || exames.PegaLinhaAtual() < 0) {
        Avisa(QStringLiteral("Este paciente não possui exames. Selecione outro paciente com exame."));
        return false;
    }
    const int tipoAtual = pSolvira ? pSolvira->PegaTipoExameAtual() : ExameMAPA;
    // The allowance below goes one way: an ExameMAPATR exam is accepted while the current type is
    // ExameMAPA, but not the reverse.
    const int tipo = int(exames.Campo(QStringLiteral("TIPOEXAME")).ComoInteiro());
    // A reading of an ambulatory recorder also fits an exam of the remote point.
    if (tipo != tipoAtual && !(tipo == ExameMAPATR && tipoAtual == ExameMAPA)) {
        if (EhTipoAmbulatorial(tipoAtual))
            Avisa(QStringLiteral("Selecione um paciente com exame de MAPA ou cadastre um novo exame de MAPA e depois "
                                 "repita o procedimento."));
        else
            Avisa(QStringLiteral("Selecione um paciente com exame de MRPA ou cadastre um novo exame de MRPA e depois "
                                 "repita o procedimento."));
        return false;
    }
    // The status comes from the table itself, not from the dataset row, which may have been loaded
    // earlier.
    if (StatusDoExame(int(exames.Campo(QStringLiteral("ID")).ComoInteiro())) == 2) {
        Avisa(QStringLiteral("Não é possível importar medidas para um exame já finalizado.\nCrie um novo exame e/ou "
                             "selecione um que ainda não tenha medidas importadas do gravador."));
        return false;
    }
    // Reached only when every check has passed; a refusal leaves both flags as they were.
    m_resultado = true;
    m_podeFechar = true;
    return true;
}

void TSelecionaPacienteExame::Cancela()
{
    m_resultado = false;
    m_podeFechar = true;
}

void TSelecionaPacienteExame::OrdenaPacientes(const QString& campo)
{
    // Only the grid's own column names reach the statement.
    const int i = CamposOrdenaveis().indexOf(campo.toUpper());
    if (i < 0)
        return;
    // The name passed on comes from the list, not from the argument, so "nome" sorts by NOME.
    Dados().pSQLClientDataSetPacientes.OrdenaPor(CamposOrdenaveis()[i]);
}

QColor TSelecionaPacienteExame::CorTipoExame(const QString& tipo, const QColor& padrao)
{
    // Blanks around the text are dropped, but case counts: "mapa" gets the default colour.
    const QString t = tipo.trimmed();
    if (t == QLatin1String("MAPA") || t == QLatin1String("MAPA TR") || t == QLatin1String("MAPA TC"))
        return QColor(Qt::red);
    if (t == QLatin1String("MRPA"))
        return QColor(Qt::blue);
    if (t == QLatin1String("ITB"))
        return QColor(0, 128, 128);
    return padrao;
}

bool TSelecionaPacienteExame::Escolhe(const std::function<bool()>& mostra, int& idPaciente, int& idExame)
{
    TpDataModule& dados = Dados();
    dados.pSQLClientDataSetPacientes.Fecha();
    dados.pSQLClientDataSetPacientes.Abre();
    dados.pSQLClientDataSetExames.Atualiza();
    if (!mostra())
        return false;
    // The callback may answer true with no row current. The ids are written only when both rows
    // exist, so a false answer leaves the caller's values alone.
    if (dados.pSQLClientDataSetPacientes.PegaLinhaAtual() < 0 || dados.pSQLClientDataSetExames.PegaLinhaAtual() < 0)
        return false;
    idPaciente = int(dados.pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro());
    idExame = int(dados.pSQLClientDataSetExames.Campo(QStringLiteral("ID")).ComoInteiro());
    return true;
}
