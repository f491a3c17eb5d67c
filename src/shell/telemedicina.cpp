/*
 * Runs the telemedicine sending, export and import of exams, between the exam, the window and the
 * channel that transfers them. The exam type picks the path: type 20 is sent to the central, while
 * type 21 gets the question about sending its report. The sent flag keeps the questions from
 * coming back, so it is set in the send's callback. Both import entries end in AbreImportado.
 */
#include "shell/telemedicina.h"

#include "shell/estadotela.h"
#include "platform/mensagens.h"

namespace {
const QString kPressoria = QStringLiteral("Pressoria");

bool Pergunta(const QString& texto, const QString& titulo = kPressoria)
{
    return MostraMensagem(texto, titulo, TIconeMensagem::Pergunta, BotaoSim | BotaoNao) == BotaoSim;
}
} // namespace

void TTelemedicina::EnviaParaCentral()
{
    // The callback marks the exam as sent and saves it again, so that the flag is stored too. It
    // captures this, so this object must still exist when the channel calls it.
    m_canal.EnviaExame(PegaDiretorioTelemedicina() + QStringLiteral("/Exames"), m_exame.IdExame(), false, [this] {
        m_exame.AjustaExameEnviado(true);
        m_exame.GravaExame();
    });
}

void TTelemedicina::PerguntaEnviarExame()
{
    if (!m_exame.ExameAberto() || m_exame.ExameEnviado() || m_exame.StatusExame() != 2 ||
        m_exame.TipoExameAtual() != 20)
        return;
    if (!Pergunta(QStringLiteral("Deseja enviar o exame para a central agora?")))
        return;
    // The channel gets only the exam's identifier, not the object, so pending changes are saved
    // before the send.
    if (!m_exame.ExameEstaSalvo())
        m_exame.GravaExame();
    EnviaParaCentral();
    if (Pergunta(QStringLiteral("Deseja fechar o exame?"))) {
        m_exame.AjustaTipoExameAtual(-1);
        m_janela.AjustaEstadoTela(EstadoInicial);
    }
}

void TTelemedicina::PerguntaEnviarLaudo()
{
    if (!m_exame.ExameAberto() || m_exame.LaudoVazio() || m_exame.TipoDoExame() != 21 || m_exame.LaudoEnviado())
        return;
    if (!Pergunta(QStringLiteral("Deseja enviar o laudo agora?")))
        return;
    if (!m_exame.ExameEstaSalvo())
        m_exame.GravaExame();
    // The report is not sent here: the reports window is opened, and the report-sent flag stays as
    // it was.
    m_exame.AbreRelatorios();
}

void TTelemedicina::VerificaEnviosTelemedicina()
{
    PerguntaEnviarExame();
    PerguntaEnviarLaudo();
}

void TTelemedicina::BotaoImprimir()
{
    // Other types go to the reports instead of the central. An open report editor is left through
    // FechaLaudo rather than by a bare state change. Afterwards the analysis state is set, unless
    // the reports ended at the home state.
    if (m_exame.TipoDoExame() != 20) {
        if (m_janela.EstadoTela() == EstadoLaudo)
            m_exame.FechaLaudo(EstadoExameEscolhido);
        else
            m_janela.AjustaEstadoTela(EstadoExameEscolhido);
        m_exame.AbreRelatorios();
        if (m_janela.EstadoTela() != EstadoInicial)
            m_janela.AjustaEstadoTela(EstadoAnalise);
        return;
    }
    if (m_exame.ExameEnviado() &&
        !Pergunta(QStringLiteral("Este exame já foi enviado.\nDeseja enviá-lo novamente?")))
        return;
    if (m_janela.SalvarHabilitado()) {
        // The save must not offer to send by itself: the flag is on meanwhile.
        const bool enviado = m_exame.ExameEnviado();
        // The destructor puts the old flag back at the end of this block, even if the save throws.
        // That has to happen before EnviaParaCentral: restoring later could overwrite the true set
        // by its callback.
        struct TRestaura {
            TExameTelemedicina& e;
            bool v;
            ~TRestaura() { e.AjustaExameEnviado(v); }
        } restaura{m_exame, enviado};
        m_exame.AjustaExameEnviado(true);
        m_janela.ClicaSalvar();
    }
    try {
        EnviaParaCentral();
        if (MostraMensagem(QStringLiteral("Deseja fechar o exame?"), QStringLiteral("Atenção"),
                           TIconeMensagem::Pergunta, BotaoSim | BotaoNao | BotaoCancelar) == BotaoSim) {
            m_exame.LiberaExame();
            m_exame.AjustaTipoExameAtual(-1);
            m_janela.AjustaEstadoTela(EstadoInicial);
        }
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Erro na exportação do exame!!\n") + QString::fromStdString(e.what()),
                       QStringLiteral("Atenção!"), TIconeMensagem::Erro);
    }
}

void TTelemedicina::ExportaExame()
{
    const QString proposto = NomeArquivoExportacaoValido(m_exame.NomeArquivoExportacao());
    const QString arquivo = m_janela.EscolheArquivoExportacao(proposto);
    if (arquivo.isEmpty())
        return;
    // No callback is passed, so exporting to a file leaves the sent flag unchanged, unlike a send
    // to the central.
    m_canal.EnviaExame(arquivo, m_exame.IdExame(), true);
}

void TTelemedicina::AbreImportado(int id)
{
    // An identifier of 0 means the channel brought no exam: the lists are not reloaded and the
    // current exam stays.
    if (id == 0)
        return;
    m_exame.AtualizaListas();
    m_exame.AbreExamePorId(id);
}

void TTelemedicina::ImportaExame()
{
    const QString arquivo = m_janela.EscolheArquivoImportacao();
    if (arquivo.isEmpty())
        return;
    AbreImportado(m_canal.RecebeExame(arquivo));
}

void TTelemedicina::AbreExameLinhaComando(const QString& arquivo) { AbreImportado(m_canal.RecebeExame(arquivo)); }
