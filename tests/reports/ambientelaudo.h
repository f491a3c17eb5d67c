/*
 * Builds a small clinic in a fresh database and hands tests one open exam at a time. The
 * constructor fills the lists, logs in the first of two users and stores a patient; each exam
 * builder then fills an exam, stores it and passes it to Abre, which makes it the current exam of
 * the global pSolvira. Opening another exam destroys the previous one, so references to it end
 * there. The phrase and report-date helpers go straight to the tables by SQL, so a test can
 * compare what the controller stored with what it shows.
 */
#pragma once
// Fixture of the report-text tests: a fresh database with the context and
// the report-text controller, a logged-in doctor, a patient, and exams
// stored in the database and made the context's open exam.
#include "../store/ambienteentidades.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "mensagensteste.h"
#include "reports/controladorlaudo.h"
#include "store/paciente.h"

#include <memory>

namespace laudoteste {

// Days are counted in March 2026, and the hour is added to the date: Em(10, 14, 0) is 14:00 on 10
// March.
inline TDateTime Em(int dia, int hora, int minuto)
{
    return datahora::CodificaData(2026, 3, dia) + datahora::CodificaHora(hora, minuto);
}

// The controller is registered before the context makes its controllers.
struct TRegistroLaudo {
    TRegistroLaudo() { RegistraControladorLaudo(); }
};

} // namespace laudoteste

// The registration is a base class because bases are built before members: it has run by the time
// m_amb creates the context. As a member declared after m_amb it would come too late.
class TAmbienteLaudo : private laudoteste::TRegistroLaudo {
public:
    TAmbienteLaudo()
    {
        // The lists are loaded before the two users and their profiles are added to them.
        m_amb.CarregaListas();
        // The privileges of the two users differ in the lowest bit alone, 0x3FF against 0x3FE, so
        // a test can switch user to see the effect of that one bit.
        m_medico = NovoUsuario(QStringLiteral("Dra. Ana"), QStringLiteral("ana"), 0x3FF);
        m_outro = NovoUsuario(QStringLiteral("Sr. Beto"), QStringLiteral("beto"), 0x3FE);
        pSolvira->AjustaUsuarioLogado(m_medico);
        m_paciente.AjustaNome(QStringLiteral("José da Silva"));
        m_paciente.AjustaSexo(QStringLiteral("M"));
        m_paciente.AjustaDataNascimento(datahora::CodificaData(1960, 5, 1));
        // Stored before any exam is built, since the exams refer to the patient by ID.
        m_paciente.Grava();
    }
    ~TAmbienteLaudo()
    {
        // The global pointer is cleared before the exam is freed, so nothing reached through
        // pSolvira finds a destroyed exam.
        pSolvira->AjustaExameAtual(nullptr);
        m_exame.reset();
    }

    TAmbienteEntidades& Entidades() { return m_amb; }
    TControladorLaudo& Laudo() { return *pControladorLaudo; }
    TConfiguracao* Config() { return m_amb.Config(); }
    TPaciente& Paciente() { return m_paciente; }
    TUsuario* Medico() { return m_medico; }
    TUsuario* Outro() { return m_outro; }
    // Null until one of the builders has run.
    TExame* Exame() { return m_exame.get(); }

    // An ambulatory or home exam of 'tipo' on the stock MAPA protocol (a
    // total, an awake and a sleep period), with readings over a day,
    // recomputed, stored and opened.
    TExameMRPA& AbreMRPA(int tipo = ExameMAPA)
    {
        auto e = std::make_unique<TExameMRPA>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        // The exam belongs to the second user while the first is logged in; the other two builders
        // use the logged-in doctor.
        e->AjustaResponsavel(m_outro);
        e->AjustaDataExame(laudoteste::Em(10, 14, 0));
        e->AjustaProtocolo(Config()->PegaProtocoloPorId(2));
        // The protocol gives its own kind: the one asked for comes after.
        e->AjustaTipoExame(tipo);
        e->AjustaPeso(72.13f);
        e->AjustaAltura(172);
        // Day, hour, minute, systolic and diastolic, from 14:05 on the 10th to 09:15 on the 11th,
        // so that both the awake and the sleep period get readings.
        const int leituras[][5] = {{10, 14, 5, 131, 85}, {10, 18, 20, 142, 91}, {10, 21, 40, 128, 80},
                                   {11, 1, 0, 112, 68},  {11, 4, 30, 108, 66},  {11, 9, 15, 136, 88}};
        // Mean and pulse pressure are derived in whole numbers: 131/85 gives (131 + 170) / 3 = 100
        // and 131 - 85 = 46. The heart rate is 70 throughout.
        for (const auto& l : leituras)
            e->AdicionaMedida(laudoteste::Em(l[0], l[1], l[2]), l[3], l[4], 70, (l[3] + 2 * l[4]) / 3, l[3] - l[4],
                              false, false, false, true, QString(), QStringLiteral("M"));
        // The flag is set before Recalcula, and Grava comes last so that the computed results are
        // stored too.
        e->AjustaPrecisaRecalcular(true);
        e->Recalcula();
        e->Grava();
        return Abre(std::move(e));
    }

    // The left side is lower than the right at all three sites, so a mix-up of sides shows in the
    // results. The index is computed after the six pressures are set and before the exam is
    // stored.
    TExameITB& AbreITB()
    {
        auto e = std::make_unique<TExameITB>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        e->AjustaResponsavel(m_medico);
        e->AjustaDataExame(laudoteste::Em(12, 9, 30));
        e->AjustaPASBraquialDireita(130);
        e->AjustaPASBraquialEsquerda(126);
        e->AjustaPASTibialDireita(120);
        e->AjustaPASTibialEsquerda(100);
        e->AjustaPASPediosaDireita(118);
        e->AjustaPASPediosaEsquerda(96);
        e->CalculaITB();
        e->Grava();
        return Abre(std::move(e));
    }

    // Carries no measurements, just patient, doctor and date.
    TExameAFR& AbreAFR()
    {
        auto e = std::make_unique<TExameAFR>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        e->AjustaResponsavel(m_medico);
        e->AjustaDataExame(laudoteste::Em(12, 10, 0));
        e->Grava();
        return Abre(std::move(e));
    }

    // The exam's stored report date (null when none).
    QVariant DataLaudo(int id)
    {
        // Asks the database and not the open exam, so a date changed in memory but not stored
        // doesn't show.
        db::TConsulta q(m_amb.Conexao(), QStringLiteral("SELECT DATALAUDO FROM EXAMES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        return q.Eof() || q.Campo(0).Nulo() ? QVariant() : QVariant(q.Campo(0).ComoDataHora());
    }

    // A FRASES row written directly; its ID.
    int Frase(int idSuperGrupo, int idGrupo, const QString& titulo, int classificacao,
              const QByteArray& texto = QByteArray())
    {
        const int id = PegaProximoID(m_amb.Conexao(), QStringLiteral("FRASES"));
        db::TConsulta q(m_amb.Conexao(),
                        QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                       "VALUES (:ID, :S, :G, :T, :X, :C)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("S")).AjustaInteiro(idSuperGrupo);
        q.Param(QStringLiteral("G")).AjustaInteiro(idGrupo);
        q.Param(QStringLiteral("T")).AjustaTexto(titulo);
        // A null array, the default, is stored as NULL; an empty but non-null one, such as
        // QByteArray(""), is stored as an empty text.
        if (texto.isNull())
            q.Param(QStringLiteral("X")).AjustaNulo();
        else
            q.Param(QStringLiteral("X")).AjustaBytes(texto);
        q.Param(QStringLiteral("C")).AjustaInteiro(classificacao);
        q.Executa();
        return id;
    }
    // A group is a row of the same table with IDGRUPO -1, here under super-group 1 and without
    // text.
    int Grupo(const QString& titulo, int classificacao = 0) { return Frase(1, -1, titulo, classificacao); }

    // A column of one FRASES row (null when there is no such row).
    QVariant ValorFrase(int id, const QString& coluna)
    {
        // Fetches all the columns and picks one by name afterwards, so the name is not pasted into
        // the SQL.
        db::TConsulta q(m_amb.Conexao(), QStringLiteral("SELECT ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, "
                                                        "CLASSIFICACAO FROM FRASES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        return q.Eof() ? QVariant() : q.Campo(coluna).Valor();
    }

private:
    // The profile is stored before the user that refers to it, and both join the settings' lists,
    // where the program looks them up.
    TUsuario* NovoUsuario(const QString& nome, const QString& ident, int privilegios)
    {
        auto* perfil = new TPerfilDeUsuario;
        perfil->AjustaDesignacao(nome);
        perfil->AjustaPrivilegios(privilegios);
        perfil->Grava();
        Config()->Perfis.Adiciona(perfil);
        auto* u = new TUsuario;
        u->AjustaNome(nome);
        u->AjustaIdent(ident);
        u->AjustaPerfil(perfil);
        u->Grava();
        Config()->Usuarios.Adiciona(u);
        return u;
    }

    template <typename E>
    E& Abre(std::unique_ptr<E> e)
    {
        // Taken before the move: the exam stays at the same address when its ownership passes to
        // m_exame.
        E& r = *e;
        // The new exam becomes current before the assignment to m_exame frees the old one, so the
        // global pointer doesn't dangle in between.
        pSolvira->AjustaExameAtual(&r);
        r.MontaListaVariaveis();
        m_exame = std::move(e);
        return r;
    }

    // Declared first and therefore destroyed last, after the patient and the exam that were stored
    // through its database.
    TAmbienteEntidades m_amb;
    TPaciente m_paciente;
    TUsuario* m_medico = nullptr;
    TUsuario* m_outro = nullptr;
    std::unique_ptr<TExame> m_exame;
};
