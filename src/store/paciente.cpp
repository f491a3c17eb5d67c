/*
 * Loads, checks, saves and deletes a patient through SQL on the data module's shared connection.
 * Both ways of loading copy columns through one reader, and both ways of saving bind them through
 * one writer, so a new column has to be added to each of these and to the statements. A save first
 * checks the values, then looks for another row with the same name, birth date and sex, and only
 * then writes. Deletion first hands the patient's exams to functions that must have been
 * registered earlier for their tables.
 */
#include "store/paciente.h"

#include "platform/cp1252.h"
#include "store/datamodule.h"
#include "store/entidades.h"

#include <map>

using db::TConsulta;

namespace {

// Completes the messages of the value checks, so that the user can tell whose field was refused.
const QString kDoPaciente = QStringLiteral("do paciente");

// The map is built on the first call, so a registration made while other static objects are still
// being initialised finds it ready.
std::map<QString, TPacientePersistente::TExclusaoDeExames>& ExclusoesDeExames()
{
    static std::map<QString, TPacientePersistente::TExclusaoDeExames> exclusoes;
    return exclusoes;
}

// The record must have every column named here. Carrega meets this with SELECT *, while
// CarregaDoDataSet depends on the row its caller supplies.
void LePaciente(TPaciente* p, const db::TRegistro& r)
{
    // Texts pass through Apara, so padding stored in a column does not reach the patient's fields.
    auto texto
        = [&r](const char* coluna) { return entidades::Apara(r.Campo(QString::fromLatin1(coluna)).ComoTexto()); };
    p->AjustaNome(texto("NOME"));
    p->AjustaDataNascimento(r.Campo(QStringLiteral("DATANASCIMENTO")).ComoDataHora());
    p->AjustaSexo(texto("SEXO"));
    p->AjustaRG(texto("RG"));
    p->AjustaCPF(texto("CPF"));
    p->AjustaProntuario(texto("PRONTUARIO"));
    p->AjustaObservacoes(texto("OBSERVACOES"));
    p->AjustaEndereco(texto("ENDERECO"));
    p->AjustaCidade(texto("CIDADE"));
    p->AjustaUF(texto("UF"));
    p->AjustaCEP(texto("CEP"));
    p->AjustaFoneTrab(texto("FONETRAB"));
    p->AjustaFoneResidencia(texto("FONERESIDENCIA"));
}

// Every column but ID, as the insert and the update both write them.
void PoeCampos(TConsulta& q, const TPaciente* p)
{
    // Parameters are bound by name, so the INSERT and the UPDATE may list the columns in different
    // orders but must both use these names. The ID is left to the caller.
    q.Param(QStringLiteral("NOME")).AjustaTexto(p->PegaNome());
    // Only the date of birth is kept: a time part would defeat the duplicate check.
    q.Param(QStringLiteral("DATANASCIMENTO")).AjustaDataHora(datahora::Data(p->PegaDataNascimento()));
    q.Param(QStringLiteral("SEXO")).AjustaTexto(p->PegaSexo());
    q.Param(QStringLiteral("RG")).AjustaTexto(p->PegaRG());
    q.Param(QStringLiteral("CPF")).AjustaTexto(p->PegaCPF());
    q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(p->PegaProntuario());
    q.Param(QStringLiteral("OBSERVACOES")).AjustaTexto(p->PegaObservacoes());
    q.Param(QStringLiteral("ENDERECO")).AjustaTexto(p->PegaEndereco());
    q.Param(QStringLiteral("CIDADE")).AjustaTexto(p->PegaCidade());
    q.Param(QStringLiteral("UF")).AjustaTexto(p->PegaUF());
    q.Param(QStringLiteral("CEP")).AjustaTexto(p->PegaCEP());
    q.Param(QStringLiteral("FONETRAB")).AjustaTexto(p->PegaFoneTrab());
    q.Param(QStringLiteral("FONERESIDENCIA")).AjustaTexto(p->PegaFoneResidencia());
}

} // namespace

EPacienteExistente::EPacienteExistente()
    : std::runtime_error("Já existe um paciente com os mesmos nome, sexo e data de nascimento cadastrado.")
{
}

// Registering the same table again replaces the earlier function. An empty function counts as none
// when Exclui looks it up.
void TPacientePersistente::RegistraExclusaoDeExames(const QString& tabela, TExclusaoDeExames exclusao)
{
    ExclusoesDeExames()[tabela] = std::move(exclusao);
}

void TPacientePersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM PACIENTES WHERE ID = :ID"), id,
                            [this](const db::TRegistro& r) { LePaciente(m_paciente, r); });
}

// No statement is run here: the values come from the row the caller already has.
void TPacientePersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LePaciente(m_paciente, registro);
}

// Each entry gives the value, its column and the label for the user. The texts are checked in this
// order and the birth date last, which decides the field reported when several are wrong.
void TPacientePersistente::ConfereValores() const
{
    const TPaciente* p = m_paciente;
    entidades::ConfereTextos(QStringLiteral("PACIENTES"),
                             {{p->PegaNome(), "NOME", "Nome"},
                              {p->PegaSexo(), "SEXO", "Sexo"},
                              {p->PegaRG(), "RG", "RG"},
                              {p->PegaCPF(), "CPF", "CPF"},
                              {p->PegaProntuario(), "PRONTUARIO", "Prontuário"},
                              {p->PegaObservacoes(), "OBSERVACOES", "Observações"},
                              {p->PegaEndereco(), "ENDERECO", "Endereço"},
                              {p->PegaCidade(), "CIDADE", "Cidade"},
                              {p->PegaUF(), "UF", "UF"},
                              {p->PegaCEP(), "CEP", "CEP"},
                              {p->PegaFoneTrab(), "FONETRAB", "Telefone comercial"},
                              {p->PegaFoneResidencia(), "FONERESIDENCIA", "Telefone residencial"}},
                             kDoPaciente);
    entidades::ConfereDataHora(p->PegaDataNascimento(), "Data de nascimento", kDoPaciente);
}

// The two callers name the date parameter differently (DATA and DATANASCIMENTO), so its name comes
// along with the statement, which must also have NOME and SEXO.
int TPacientePersistente::ProcuraDuplicado(const QString& sql, const QString& paramData) const
{
    // Names compare trimmed and upper-cased by the code page ("José" is
    // "JOSÉ"), as the database's UPPER does with the stored name.
    TConsulta q(pDataModule->pSQLConnection, sql);
    q.Param(QStringLiteral("NOME")).AjustaTexto(MaiusculasPagina(entidades::Apara(m_paciente->PegaNome())));
    // The time is dropped just as PoeCampos drops it when storing. A birth date held as 10/05/1980
    // 14:30 is searched as 10/05/1980 00:00 and so equals the stored value.
    q.Param(paramData).AjustaDataHora(datahora::Data(m_paciente->PegaDataNascimento()));
    q.Param(QStringLiteral("SEXO")).AjustaTexto(m_paciente->PegaSexo());
    q.Abre();
    // 0 stands for "no such patient", so it relies on no stored row having that identifier.
    return q.Eof() ? 0 : int(q.Campo(QStringLiteral("ID")).ComoInteiro());
}

void TPacientePersistente::Insere()
{
    ConfereValores();
    const int existente = ProcuraDuplicado(
        QStringLiteral("SELECT * FROM PACIENTES WHERE UPPER(NOME) = :NOME AND DATANASCIMENTO = :DATA AND SEXO = :SEXO"),
        QStringLiteral("DATA"));
    // The identifier is set before the throw because the caller needs it to save again as an
    // update of the existing row. No new identifier has been requested at this point, so a refused
    // patient does not use one up.
    if (existente != 0) {
        AjustaID(existente);
        throw EPacienteExistente();
    }
    const int id = PegaProximoID(QStringLiteral("PACIENTES"));
    TConsulta q(
        pDataModule->pSQLConnection,
        QStringLiteral("INSERT INTO PACIENTES(ID, NOME, DATANASCIMENTO, SEXO, RG, CPF, PRONTUARIO, OBSERVACOES, "
                       "ENDERECO, CIDADE, UF, CEP, FONETRAB, FONERESIDENCIA) \n"
                       "VALUES (:ID, :NOME, :DATANASCIMENTO, :SEXO, :RG, :CPF, :PRONTUARIO, :OBSERVACOES, "
                       ":ENDERECO, :CIDADE, :UF, :CEP, :FONETRAB, :FONERESIDENCIA)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q, m_paciente);
    q.Executa();
    // Set only after the statement succeeded: if Executa raises, the patient does not take the
    // identifier of a row that was never written.
    AjustaID(id);
}

void TPacientePersistente::Atualiza(int id)
{
    ConfereValores();
    // Only the first row found counts: in a database that already holds
    // copies of one person (older stations made them), a copy can still be
    // edited.
    const int primeiro = ProcuraDuplicado(QStringLiteral("SELECT * FROM PACIENTES WHERE UPPER(NOME) = :NOME AND "
                                                         "DATANASCIMENTO = :DATANASCIMENTO AND SEXO = :SEXO"),
                                          QStringLiteral("DATANASCIMENTO"));
    // 0 means that the edited name, date and sex match no stored row. A match with the patient's
    // own identifier is the row being edited, as when only the phone changes, and must not block
    // the save.
    if (primeiro != 0 && primeiro != PegaID())
        throw EPacienteExistente();
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("UPDATE PACIENTES SET NOME=:NOME, SEXO=:SEXO, DATANASCIMENTO=:DATANASCIMENTO, RG=:RG, "
                               "CPF=:CPF, PRONTUARIO=:PRONTUARIO, OBSERVACOES=:OBSERVACOES, ENDERECO=:ENDERECO, "
                               "CIDADE=:CIDADE, UF=:UF, CEP=:CEP, FONETRAB=:FONETRAB, FONERESIDENCIA=:FONERESIDENCIA \n"
                               "WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q, m_paciente);
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O paciente"));
}

void TPacientePersistente::Exclui(int id)
{
    // Each table is paired with the statement that finds its exams. The table name is also the key
    // of the registered function, so both must be spelled the same.
    static const QString kExames[][2] = {
        {QStringLiteral("EXAMES"), QStringLiteral("SELECT ID FROM EXAMES \nWHERE IDPACIENTE = :IDPACIENTE")},
        {QStringLiteral("EXAMESITB"), QStringLiteral("SELECT ID FROM EXAMESITB \nWHERE IDPACIENTE = :IDPACIENTE")},
        {QStringLiteral("EXAMESAFR"), QStringLiteral("SELECT ID FROM EXAMESAFR \nWHERE IDPACIENTE = :IDPACIENTE")},
    };
    for (const auto& [tabela, sql] : kExames) {
        // The identifiers are gathered in full and the query object is destroyed at the end of the
        // inner block, before the deletion function runs on the same table.
        QList<int> ids;
        {
            TConsulta q(pDataModule->pSQLConnection, sql);
            q.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(id);
            q.Abre();
            for (; !q.Eof(); q.Proximo())
                ids << int(q.Campo(QStringLiteral("ID")).ComoInteiro());
        }
        // A table without exams of this patient needs no registered function.
        if (ids.isEmpty())
            continue;
        const auto exclusao = ExclusoesDeExames().find(tabela);
        // Testing the function as well as the entry keeps an empty one from being called, which
        // would raise std::bad_function_call instead of this message.
        if (exclusao == ExclusoesDeExames().end() || !exclusao->second)
            throw db::EBancoDeDados(QStringLiteral(
                "O paciente tem exames que não podem ser excluídos agora; o paciente não foi excluído."));
        exclusao->second(ids);
    }
    // The patient's row goes last, so it stays if an exam deletion raises.
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PACIENTES \nWHERE ID = :ID"), id);
}
