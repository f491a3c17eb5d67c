/*
 * Builds and runs the SELECT, INSERT, UPDATE and DELETE of a one-row exam from a list of column
 * descriptors. One list drives both the SQL text and the binding, because each parameter bears the
 * name of its column. The store works in place on an exam it only refers to: loading fills that
 * exam through the readers, and saving takes its values through the writers. A save first refuses
 * an exam it cannot bind, then draws an identifier if the row is new, and only then binds and
 * executes.
 */
#pragma once
// Storage shared by the exam kinds kept in one row without children
// (ankle-brachial index, renal function): the columns every kind has, the
// statements built from a column list, and the transaction of each operation.
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/entidades.h"
#include "exam/exame.h"
#include "exam/operacaoexame.h"
#include "store/paciente.h"
#include "store/usuario.h"

#include <vector>

// Both members are plain function pointers, so the lambdas given to them cannot capture anything.
// A null le makes the read loop skip the column; grava is called without a test and must be set.
template <typename E>
struct TColunaExame {
    const char* nome;
    void (*grava)(db::TParametro&, const E&);
    void (*le)(E&, const db::TCampo&);
};

// Grava puts salva (insert) or atualiza (update) in front of its own refusals, and every operation
// hands its prefix to the wrapper that runs it.
struct TPrefixosExame {
    QString le, salva, atualiza, exclui;
};

// The 16 leading columns of EXAMESITB and EXAMESAFR, in the insert's order.
template <typename E>
std::vector<TColunaExame<E>> ColunasComunsDoExame()
{
    using P = db::TParametro;
    using C = db::TCampo;
    // ID and LAUDO have no reader: the id is set before Le is called, and Le takes LAUDO itself
    // after the loop. The IDPACIENTE writer prefers the id of the attached patient and falls back
    // to the stored id. The IDRESPONSAVEL writer dereferences the responsible user without a test
    // and relies on the check in Grava.
    return {
        {"ID", [](P& p, const E& e) { p.AjustaInteiro(e.PegaID()); }, nullptr},
        {"IDINTEGRADOR", [](P& p, const E& e) { p.AjustaInteiro(e.PegaIdIntegrador()); },
         [](E& e, const C& c) { e.AjustaIdIntegrador(int(c.ComoInteiro())); }},
        {"IDPACIENTE",
         [](P& p, const E& e) { p.AjustaInteiro(e.PegaPaciente() ? e.PegaPaciente()->PegaID() : e.PegaIdPaciente()); },
         [](E& e, const C& c) { e.AjustaIdPaciente(int(c.ComoInteiro())); }},
        {"IDRESPONSAVEL", [](P& p, const E& e) { p.AjustaInteiro(e.PegaResponsavel()->PegaID()); },
         [](E& e, const C& c) {
             // The user comes from the current configuration. Without one the responsible is set
             // to null, and Grava refuses to save an exam in that state.
             TConfiguracao* cfg = ConfiguracaoAtual();
             e.AjustaResponsavel(cfg ? cfg->PegaUsuarioPorId(int(c.ComoInteiro())) : nullptr);
         }},
        {"DATAEXAME", [](P& p, const E& e) { p.AjustaDataHora(e.PegaDataExame()); },
         [](E& e, const C& c) { e.AjustaDataExame(c.ComoDataHora()); }},
        {"TIPOEXAME", [](P& p, const E& e) { p.AjustaInteiro(e.PegaTipoExame()); },
         [](E& e, const C& c) { e.AjustaTipoExame(int(c.ComoInteiro())); }},
        {"INDICACAO", [](P& p, const E& e) { p.AjustaTexto(e.PegaIndicacao()); },
         [](E& e, const C& c) { e.AjustaIndicacao(c.ComoTexto()); }},
        {"MEDICAMENTOSEMUSO", [](P& p, const E& e) { p.AjustaTexto(e.PegaMedicamentosEmUso()); },
         [](E& e, const C& c) { e.AjustaMedicamentosEmUso(c.ComoTexto()); }},
        {"MEDICOSOLICITANTE", [](P& p, const E& e) { p.AjustaTexto(e.PegaMedicoSolicitante()); },
         [](E& e, const C& c) { e.AjustaMedicoSolicitante(c.ComoTexto()); }},
        {"CONVENIO", [](P& p, const E& e) { p.AjustaTexto(e.PegaConvenio()); },
         [](E& e, const C& c) { e.AjustaConvenio(c.ComoTexto()); }},
        {"OBSPACIENTE", [](P& p, const E& e) { p.AjustaTexto(e.PegaObsPaciente()); },
         [](E& e, const C& c) { e.AjustaObsPaciente(c.ComoTexto()); }},
        {"OBSEXAME", [](P& p, const E& e) { p.AjustaTexto(e.PegaObsExame()); },
         [](E& e, const C& c) { e.AjustaObsExame(c.ComoTexto()); }},
        {"LAUDO", [](P& p, const E& e) { p.AjustaBytes(e.PegaLaudo()); }, nullptr}, // loaded last
        {"PESO", [](P& p, const E& e) { p.AjustaDouble(e.PegaPeso()); },
         [](E& e, const C& c) { e.AjustaPeso(float(c.ComoDouble())); }},
        {"ALTURA", [](P& p, const E& e) { p.AjustaDouble(e.PegaAltura()); },
         [](E& e, const C& c) { e.AjustaAltura(float(c.ComoDouble())); }},
        {"IMC", [](P& p, const E& e) { p.AjustaDouble(e.PegaIMC()); },
         [](E& e, const C& c) { e.AjustaIMC(float(c.ComoDouble())); }},
    };
}

template <typename E>
class TArmazenamentoSimples {
public:
    // The exam is held by reference and must outlive this object.
    TArmazenamentoSimples(E& exame, QString tabela, std::vector<TColunaExame<E>> colunas, TPrefixosExame prefixos)
        : m_e(exame), m_tabela(std::move(tabela)), m_colunas(std::move(colunas)), m_prefixos(std::move(prefixos))
    {
    }

    void Carrega(int id)
    {
        // The reading runs inside ExecutaCarga. If no row has this id, the lambda returns before
        // it sets the id or any field.
        ExecutaCarga(m_e, m_prefixos.le, [&] {
            db::TConsulta q(pDataModule->pSQLConnection,
                            QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(m_tabela));
            q.Param(QStringLiteral("ID")).AjustaInteiro(id);
            q.Abre();
            if (q.Eof())
                return;
            m_e.AjustaID(id);
            Le(q);
        });
    }

    // Fills the exam from a row the caller already fetched, so no query runs here. The row must
    // carry ID, LAUDO and every listed column that has a reader.
    void CarregaDoDataSet(const db::TRegistro& r)
    {
        m_e.AjustaID(int(r.Campo(QStringLiteral("ID")).ComoInteiro()));
        Le(r);
    }

    // An insert ignores id and draws a new one; an update uses id to find the row.
    void Grava(bool insere, int id)
    {
        const QString& prefixo = insere ? m_prefixos.salva : m_prefixos.atualiza;
        // The row needs these identifiers; refuse before anything is written.
        ConfereExameGravavel(m_e, prefixo);
        // Without this test the IDRESPONSAVEL writer would dereference a null pointer while
        // binding.
        if (!m_e.PegaResponsavel())
            throw EErroExame(prefixo + QStringLiteral("o exame não tem um responsável."));
        // An attached patient or a nonzero stored id is enough. An update skips the test because
        // it does not write IDPACIENTE.
        if (insere && !m_e.PegaPaciente() && m_e.PegaIdPaciente() == 0)
            throw EErroExame(prefixo + QStringLiteral("o exame não tem um paciente."));
        // The EXAMES count is 1 for an insert, matching its single PegaProximoID call below, and 0
        // for an update, which draws none.
        TOperacaoDeExame op{prefixo, {&m_e}, {{QStringLiteral("EXAMES"), insere ? 1 : 0}}};
        op.Executa([&] {
            entidades::ConfereTextos(m_tabela,
                                     {{m_e.PegaMedicoSolicitante(), "MEDICOSOLICITANTE", "Médico solicitante"},
                                      {m_e.PegaConvenio(), "CONVENIO", "Convênio"},
                                      {m_e.PegaIndicacao(), "INDICACAO", "Indicação"},
                                      {m_e.PegaMedicamentosEmUso(), "MEDICAMENTOSEMUSO", "Medicamentos em uso"},
                                      {m_e.PegaObsPaciente(), "OBSPACIENTE", "Observações do paciente"},
                                      {m_e.PegaObsExame(), "OBSEXAME", "Observações do exame"}},
                                     QStringLiteral("do exame"));
            // Must come before the binding loop, where the ID writer takes the value from the
            // exam. The name passed is EXAMES whatever m_tabela is, so the kinds stored here share
            // one numbering.
            if (insere)
                m_e.AjustaID(PegaProximoID(QStringLiteral("EXAMES")));
            db::TConsulta q(pDataModule->pSQLConnection, insere ? SqlInsercao() : SqlAtualizacao());
            for (const auto& c : m_colunas) {
                const QString nome = QString::fromLatin1(c.nome);
                // The UPDATE text has no :IDPACIENTE parameter, so a saved exam stays with its
                // patient.
                if (!insere && nome == QLatin1String("IDPACIENTE"))
                    continue;
                c.grava(q.Param(nome), m_e);
            }
            // The loop has just bound the exam's own id; this replaces it with the id the caller
            // asked to update.
            if (!insere)
                q.Param(QStringLiteral("ID")).AjustaInteiro(id);
            // No affected row on an update means the exam was deleted meanwhile, and the exception
            // keeps that from passing as a successful save.
            if (q.Executa() == 0 && !insere)
                throw db::EBancoDeDados(QStringLiteral("o exame não existe mais na base de dados."));
        });
    }

    // Deletes by id alone and does not look at the number of rows, so an id that is already gone
    // raises nothing here.
    void Exclui(int id)
    {
        TOperacaoDeExame op{m_prefixos.exclui, {}, {}};
        op.Executa([&] {
            db::TConsulta q(pDataModule->pSQLConnection, QStringLiteral("DELETE FROM %1 WHERE ID=:ID").arg(m_tabela));
            q.Param(QStringLiteral("ID")).AjustaInteiro(id);
            q.Executa();
        });
    }

private:
    void Le(const db::TRegistro& r)
    {
        for (const auto& c : m_colunas)
            if (c.le)
                c.le(m_e, r.Campo(QString::fromLatin1(c.nome)));
        // Read by its fixed name rather than through the list, so each table used with this class
        // needs a LAUDO column.
        m_e.AjustaLaudo(r.Campo(QStringLiteral("LAUDO")).ComoBytes());
    }

    // The columns ID and PESO would give (ID, PESO) and (:ID, :PESO ). Grava finds the parameters
    // by these same names.
    QString SqlInsercao() const
    {
        QStringList nomes, params;
        for (const auto& c : m_colunas) {
            nomes << QString::fromLatin1(c.nome);
            params << u':' + QString::fromLatin1(c.nome);
        }
        return QStringLiteral("INSERT INTO %1(").arg(m_tabela) + nomes.join(QStringLiteral(", ")) +
               QStringLiteral(")\nVALUES (") + params.join(QStringLiteral(", ")) + QStringLiteral(" )");
    }

    // PESO becomes PESO=:PESO. ID appears only in the WHERE clause.
    QString SqlAtualizacao() const
    {
        QStringList atribuicoes;
        for (const auto& c : m_colunas) {
            const QString nome = QString::fromLatin1(c.nome);
            if (nome != QLatin1String("ID") && nome != QLatin1String("IDPACIENTE"))
                atribuicoes << nome + QStringLiteral("=:") + nome;
        }
        return QStringLiteral("UPDATE %1 SET ").arg(m_tabela) + atribuicoes.join(QStringLiteral(", ")) +
               QStringLiteral("\nWHERE ID=:ID");
    }

    E& m_e;
    QString m_tabela;
    std::vector<TColunaExame<E>> m_colunas;
    TPrefixosExame m_prefixos;
};
