/*
 * Keeps at most one TTelemedicina, for the open exam, and routes the window's commands to it.
 * AjustaExame replaces the service and wires the menu items and the button; the question and check
 * methods pass their call on, or do nothing while no exam is set. EscolheArquivoExame stands
 * apart: it prepares a file dialog and leaves showing it to the caller's function.
 */
#include "shell/ui/telemedicinaprincipal.h"

#include "shell/estadotela.h"

#include <QFileDialog>

TTelemedicinaPrincipal::TTelemedicinaPrincipal(TCanalAuxiliar& canal, TJanelaTelemedicina& janela,
                                               TServicosPrincipal& servicos, TLiga liga)
    : m_canal(canal), m_janela(janela), m_servicos(servicos), m_liga(std::move(liga))
{
}

void TTelemedicinaPrincipal::AjustaExame(TExameTelemedicina* exame)
{
    // The assignment below destroys the old service, so a command-line pointer to it has to go
    // first or it would dangle. A pointer to another service stays.
    if (m_servicos.linhaComando == m_telemedicina.get())
        m_servicos.linhaComando = nullptr;
    m_telemedicina = exame ? std::make_unique<TTelemedicina>(m_canal, m_janela, *exame) : nullptr;
    if (!m_telemedicina)
        return;
    // The action looks up m_telemedicina when it runs, not when it is wired: a command wired for
    // an earlier exam reaches the current one, and does nothing after AjustaExame(nullptr). It
    // captures this, so this object must outlive the wired controls.
    auto liga = [this](const char* nome, void (TTelemedicina::*comando)()) {
        m_liga(nome, [this, comando] {
            if (m_telemedicina)
                (m_telemedicina.get()->*comando)();
        });
    };
    liga(ctl::pMenuItemExportarExame, &TTelemedicina::ExportaExame);
    liga(ctl::pMenuItemImportarExame, &TTelemedicina::ImportaExame);
    liga(ctl::pBotaoImprimir, &TTelemedicina::BotaoImprimir);
    liga(ctl::pMenuItemVisualizarImpressao, &TTelemedicina::BotaoImprimir);
    if (!m_servicos.linhaComando)
        m_servicos.linhaComando = m_telemedicina.get();
}

void TTelemedicinaPrincipal::PerguntaEnviarExame()
{
    if (m_telemedicina)
        m_telemedicina->PerguntaEnviarExame();
}

void TTelemedicinaPrincipal::PerguntaEnviarLaudo()
{
    if (m_telemedicina)
        m_telemedicina->PerguntaEnviarLaudo();
}

void TTelemedicinaPrincipal::VerificaEnviosTelemedicina()
{
    if (m_telemedicina)
        m_telemedicina->VerificaEnviosTelemedicina();
}

QString EscolheArquivoExame(QWidget* pai, const char* nome, bool salvar, const QString& proposto,
                            const std::function<bool(QDialog&)>& exibe)
{
    QFileDialog dialogo(pai);
    dialogo.setObjectName(QLatin1String(nome));
    dialogo.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must also accept a name that does not exist yet, so the restriction is for opening
    // alone.
    if (!salvar)
        dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("Exames do Pressoria (*.PMXML *.pmxml)"));
    dialogo.setDefaultSuffix(QStringLiteral("PMXML"));
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    // value(0) yields an empty string for an empty selection, the same answer as a cancelled
    // dialog.
    return exibe(dialogo) ? dialogo.selectedFiles().value(0) : QString();
}
