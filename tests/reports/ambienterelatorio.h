#pragma once
// Fixture of the report production tests: the workflow fixture (fresh
// database, settings, login, workflow controllers, a main window of the
// test's own) with the report controller, a patient, the options model the
// controller reads, and exams stored and opened in the exam controller.
#include "../workflow/ambientefluxo.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "platform/datahora.h"
#include "platform/report/documento.h"
#include "reports/controladorrelatorio.h"
#include "store/protocolo.h"
#include "store/usuario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

namespace relatorioteste {

inline TDateTime Em(int dia, int hora, int minuto)
{
    return datahora::CodificaData(2026, 3, dia) + datahora::CodificaHora(hora, minuto);
}

struct TRegistro {
    TRegistro() { RegistraControladorRelatorio(); }
};

// The captions a build writes into the waiting panel, in order.
class TPainelGravado : public TPainelProgresso {
public:
    QStringList legendas;
    bool visivel = false;
    void AjustaLegenda(const QString& l) override { legendas << l; }
    QString Legenda() const override { return legendas.value(legendas.size() - 1); }
    void Mostra(bool v) override { visivel = v; }
    void Repinta() override {}
};

} // namespace relatorioteste

class TAmbienteRelatorio : private relatorioteste::TRegistro, public TAmbienteFluxo {
public:
    TAmbienteRelatorio()
    {
        pOpcoesRelatorio = &opcoes;
        opcoes.Pnl_Aguarde = &painel;
        m_paciente.AjustaNome(QStringLiteral("Maria Aparecida Souza"));
        m_paciente.AjustaSexo(QStringLiteral("F"));
        m_paciente.AjustaDataNascimento(datahora::CodificaData(1958, 7, 14));
        m_paciente.Grava();
        // No printer here: the template's paper stays unless a test says.
        Relatorio().AjustaPapelImpressora([] { return std::optional<QPageSize::PageSizeId>(); });
    }
    ~TAmbienteRelatorio()
    {
        if (pControladorExame)
            pControladorExame->Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
        pOpcoesRelatorio = nullptr;
    }

    TControladorRelatorio& Relatorio() { return *pControladorRelatorio; }
    TPaciente& Paciente() { return m_paciente; }

    // An ambulatory or home exam of 'tipo' on the stock MAPA protocol with
    // 'leituras' readings every 2.5 minutes from 08:00 of day 10 (a lower
    // pressure from 23:00 to 06:00), recomputed, stored and opened.
    TExameMRPA& AbreMRPA(int tipo = 0, int leituras = 48)
    {
        auto e = std::make_unique<TExameMRPA>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        e->AjustaResponsavel(pSolvira->PegaUsuarioAtual());
        e->AjustaDataExame(relatorioteste::Em(10, 8, 0));
        e->AjustaProtocolo(Config()->PegaProtocoloPorId(2));
        e->AjustaTipoExame(tipo);
        const TDateTime passo = 2.5 / (24.0 * 60.0);
        for (int i = 0; i < leituras; ++i) {
            const TDateTime t = relatorioteste::Em(10, 8, 0) + i * passo;
            const double hora = std::fmod((t - std::floor(t)) * 24.0, 24.0);
            const bool sono = hora >= 23.0 || hora < 6.0;
            const int pas = (sono ? 108 : 132) + (i * 7) % 11;
            const int pad = (sono ? 66 : 84) + (i * 5) % 7;
            e->AdicionaMedida(t, pas, pad, 60 + i % 15, (pas + 2 * pad) / 3, pas - pad, false, false, false, true,
                              QString(), QStringLiteral("M"));
        }
        e->AjustaDataFinalExame(relatorioteste::Em(10, 8, 0) + leituras * passo);
        e->AjustaPrecisaRecalcular(true);
        e->Recalcula();
        e->Grava();
        return Abre(std::move(e));
    }

    TExameITB& AbreITB()
    {
        auto e = std::make_unique<TExameITB>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        e->AjustaResponsavel(pSolvira->PegaUsuarioAtual());
        e->AjustaDataExame(relatorioteste::Em(12, 9, 30));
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

    TExameAFR& AbreAFR()
    {
        auto e = std::make_unique<TExameAFR>();
        e->AjustaPaciente(&m_paciente);
        e->AjustaIdPaciente(m_paciente.PegaID());
        e->AjustaResponsavel(pSolvira->PegaUsuarioAtual());
        e->AjustaDataExame(relatorioteste::Em(12, 10, 0));
        e->Grava();
        return Abre(std::move(e));
    }

    void FechaExame()
    {
        pControladorExame->Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
    }

    // A template folder of the test's own; 'arquivo' written there.
    QString PastaModelos() const { return m_pasta.path() + u'/'; }
    void EscreveModelo(const QString& arquivo, const QByteArray& xml)
    {
        QFile f(PastaModelos() + arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }

    // An exam the test made, opened in the exam controller (kept alive
    // until the next one).
    template <class E>
    E& Abre(std::unique_ptr<E> e)
    {
        E& r = *e;
        pSolvira->AjustaExameAtual(&r);
        pControladorExame->Exame = &r;
        m_exame = std::move(e);
        return r;
    }

    TOpcoesRelatorio opcoes;
    relatorioteste::TPainelGravado painel;

private:
    TPaciente m_paciente;
    std::unique_ptr<TExame> m_exame;
    QTemporaryDir m_pasta;
};

namespace relatorioteste {

// The sheets the report controller prepares for the open exam, on A4.
inline TDocumentoPronto Prepara(TAmbienteRelatorio& amb, bool umaPagina)
{
    amb.Relatorio().AjustaOpcoesRelatorio();
    amb.Relatorio().AjustaPapelImpressora([] { return std::optional<QPageSize::PageSizeId>(QPageSize::A4); });
    TDocumentoPronto doc;
    TJanelasRelatorio janelas;
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) { doc = r.Prepara(); };
    amb.Relatorio().AjustaJanelas(janelas);
    amb.Relatorio().Visualiza(umaPagina);
    return doc;
}

} // namespace relatorioteste
