/*
 * Lets a test drive code that expects a TPacientesExamesWorklist and then check what reached it.
 * The look-ups query the same connection the static insert helpers write to, so the rows a test
 * seeds are the ones found, and 0 means no match. The other calls leave their arguments in public
 * members to be read afterwards, while cadastraDeFato and falhaEnvio are set beforehand to steer
 * registration and sending. ApontaServidoresDicom copies ports and AE titles out of peers that
 * already exist, and TBaseWorklistTeste builds the common fixture in dependency order.
 */
#pragma once
// The patients-and-exams side of the worklist window for tests: the two
// look-ups over the real database, the rest recorded (and registering a
// patient really inserts it when asked to).
#include "exam/examemrpa.h"
#include "exchange/pacientesexamesworklist.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "relogioteste.h"
#include "servidoresdicom.h"
#include "store/configuracao.h"
#include "store/db/banco.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <set>

class TPacientesExamesTeste : public TPacientesExamesWorklist {
public:
    explicit TPacientesExamesTeste(db::TConexao& conexao) : m_conexao(conexao) {}

    int PegaIdExamePorStudyUID(const QString& uid) override
    {
        // Ordering by ID makes duplicates predictable: if exams 501 and 502 share a UID, 501 is
        // returned.
        db::TConsulta q(m_conexao, QStringLiteral("SELECT FIRST 1 ID FROM EXAMES WHERE DCM_STUDYINSTANCEUID = :UID "
                                                  "ORDER BY ID"));
        q.Param(QStringLiteral("UID")).AjustaTexto(uid);
        q.Abre();
        return q.Vazia() ? 0 : int(q.Campo(QStringLiteral("ID")).ComoInteiro());
    }
    int PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento) override
    {
        // Name and birth date must both match; a patient with the right name and another date
        // counts as not found.
        db::TConsulta q(m_conexao, QStringLiteral("SELECT ID FROM PACIENTES WHERE NOME = :NOME AND "
                                                  "DATANASCIMENTO = :NASC"));
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Param(QStringLiteral("NASC")).AjustaDataHora(nascimento);
        q.Abre();
        return q.Vazia() ? 0 : int(q.Campo(QStringLiteral("ID")).ComoInteiro());
    }
    void NovoExameDaWorklist(int idPaciente, const QString& idPacienteDicom, const QString& accessionNumber,
                             const QString& nomePacienteDicom, const QString& studyInstanceUID,
                             const QString& descricaoProcedimento, const QString& modality,
                             const QString& medicoSolicitante, const QString& altura, const QString& peso,
                             int exameDicom) override
    {
        // Flattens the arguments into strings in parameter order, so index 0 is the patient id, 4
        // the study UID and 10 exameDicom. A later call replaces the list, so only the latest one
        // can be checked.
        novoExame = QStringList{QString::number(idPaciente), idPacienteDicom, accessionNumber, nomePacienteDicom,
                                studyInstanceUID, descricaoProcedimento, modality, medicoSolicitante, altura, peso,
                                QString::number(exameDicom)};
    }
    void PreparaPacienteDaWorklist(const TPacienteWorklist& paciente, std::unique_ptr<TExameMRPA> exame) override
    {
        pacientePreparado = paciente;
        // Takes ownership of the exam and destroys one kept from an earlier call; a raw pointer
        // taken from examependente is invalid after the next call.
        examependente = std::move(exame);
    }
    void CadastraPacienteDaWorklist(const TPacienteWorklist& paciente) override
    {
        // Recorded before the switch is tested, so the name appears here even when no row is
        // inserted.
        cadastrados.append(paciente.nome);
        if (!cadastraDeFato)
            return;
        // The id comes from the count of recorded names, which already includes this one: the
        // first registration gets 901, the second 902. Names recorded while cadastraDeFato was
        // false count as well, so seeded patients should keep clear of ids from 901 up. A sexo of
        // 0 is stored as M and other values as F.
        InserePaciente(m_conexao, 900 + int(cadastrados.size()), paciente.nome, paciente.nascimento,
                       paciente.sexo == 0 ? QStringLiteral("M") : QStringLiteral("F"), paciente.prontuario);
    }
    void AbreExameEmAndamento() override { ++aberturas; }
    bool EnviaExameDicom(int idExame) override
    {
        // Added before the failure check, so enviados lists attempts, including those that throw,
        // in call order and with repeats.
        enviados.append(idExame);
        // A failing send is reported by exception and never by returning false; put the exam id in
        // falhaEnvio before the call.
        if (falhaEnvio.count(idExame))
            throw std::runtime_error("falha de envio");
        return true;
    }

    // Static, so rows can be seeded with just a connection; the caller chooses an id that is still
    // free.
    static void InserePaciente(db::TConexao& c, int id, const QString& nome, TDateTime nascimento,
                               const QString& sexo = QStringLiteral("M"), const QString& prontuario = QString())
    {
        db::TConsulta q(c, QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO, PRONTUARIO) "
                                          "VALUES (:ID, :NOME, :NASC, :SEXO, :PRONT)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Param(QStringLiteral("NASC")).AjustaDataHora(nascimento);
        q.Param(QStringLiteral("SEXO")).AjustaTexto(sexo);
        q.Param(QStringLiteral("PRONT")).AjustaTexto(prontuario);
        q.Executa();
    }

    // The defaults describe a DICOM exam with status 0 and zero measurements; callers pass only
    // what their case depends on.
    static void InsereExame(db::TConexao& c, int id, int idPaciente, const QString& uid, int exameDicom = 1,
                            int status = 0, double peso = 0, double altura = 0, double imc = 0,
                            const QString& medico = QString())
    {
        db::TConsulta q(c, QStringLiteral(
                               "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, DCM_STUDYINSTANCEUID, "
                               "DCM_EXAMEDICOM, DCM_STATUSEXAME, PESO, ALTURA, IMC, MEDICOSOLICITANTE) VALUES (:ID, "
                               ":IDPAC, 0, :DATA, :UID, :DICOM, :STATUS, :PESO, :ALTURA, :IMC, :MEDICO)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("IDPAC")).AjustaInteiro(idPaciente);
        // The date value counts in days, so 0.375 adds 9 hours: exams are dated 1 March 2024 at
        // 09:00, exactly 14 days before the fixture's fixed clock.
        q.Param(QStringLiteral("DATA")).AjustaDataHora(datahora::CodificaData(2024, 3, 1) + 0.375);
        q.Param(QStringLiteral("UID")).AjustaTexto(uid);
        q.Param(QStringLiteral("DICOM")).AjustaInteiro(exameDicom);
        q.Param(QStringLiteral("STATUS")).AjustaInteiro(status);
        q.Param(QStringLiteral("PESO")).AjustaDouble(peso);
        q.Param(QStringLiteral("ALTURA")).AjustaDouble(altura);
        q.Param(QStringLiteral("IMC")).AjustaDouble(imc);
        q.Param(QStringLiteral("MEDICO")).AjustaTexto(medico);
        q.Executa();
    }

    bool cadastraDeFato = true;
    std::set<int> falhaEnvio;
    QStringList novoExame;
    TPacienteWorklist pacientePreparado;
    std::unique_ptr<TExameMRPA> examependente;
    QStringList cadastrados;
    int aberturas = 0;
    QList<int> enviados;

private:
    // Held by reference, so the connection must outlive this object.
    db::TConexao& m_conexao;
};

// The settings of the worklist and send servers pointed at test peers.
inline void ApontaServidoresDicom(TConfiguracao& c, const TServidorDicomTeste* worklist,
                                  const TServidorDicomTeste* envio = nullptr)
{
    // A null peer leaves its group of settings untouched, so a test can configure one server and
    // keep the other as it was; the modality is set in both cases.
    if (worklist) {
        c.AjustaServidorWorklist(QStringLiteral("127.0.0.1"));
        c.AjustaPortaWorklist(worklist->Porta());
        c.AjustaLocalAEWorklist(QStringLiteral("PRESSORIA"));
        c.AjustaTargetAEWorklist(worklist->Ae());
    }
    if (envio) {
        c.AjustaServidorEnvio(QStringLiteral("127.0.0.1"));
        c.AjustaPortaEnvio(envio->Porta());
        c.AjustaLocalAEEnvio(QStringLiteral("PRESSORIA"));
        c.AjustaTargetAEEnvio(envio->Ae());
    }
    c.AjustaModalityDicom(QStringLiteral("BPM"));
}

// What every worklist test stands on: a test database, recorded message
// boxes, a clock fixed on 15/03/2024 09:00, the patients side and settings.
struct TBaseWorklistTeste {
    // Members are built in this order and destroyed in reverse. The database needs the
    // environment, and pacientes keeps a reference to the database's connection, so moving either
    // one up would hand out an object not yet constructed.
    TAmbienteTeste ambiente;
    TBancoTeste banco{ambiente};
    TMensagensTeste mensagens;
    TRelogioTeste relogio{QDateTime(QDate(2024, 3, 15), QTime(9, 0))};
    TPacientesExamesTeste pacientes{banco.Conexao()};
    TConfiguracao configuracao;
};
