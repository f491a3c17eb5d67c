/*
 * Works on the main window's grids, buttons and search fields without holding any state. Grids are
 * recognised by their "gradeDados" property, the other controls by a name handed to a lookup that
 * may answer null, in which case the control is skipped.
 */
#include "shell/ui/gradesprincipal.h"

#include "shell/estadotela.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

void DesligaGradesDados(QWidget* janela)
{
    for (QTableView* grade : janela->findChildren<QTableView*>())
        if (grade->property("gradeDados").toBool())
            grade->setModel(nullptr);
}

bool RodaGradeDados(const QWidget* janela, const QWheelEvent* evento)
{
    auto* grade = qobject_cast<QTableView*>(QApplication::focusWidget());
    if (!grade || grade->window() != janela || !grade->property("gradeDados").toBool() || !grade->model())
        return false;
    // One notch is 120 units and the division drops the remainder, so a turn of 60 gives 0 steps:
    // the row stays, yet the turn is still taken.
    const int passos = -evento->angleDelta().y() / 120;
    const QModelIndex atual = grade->currentIndex();
    const int linhas = grade->model()->rowCount();
    if (linhas > 0) {
        // Without a current row the first one is chosen whatever the direction. Otherwise the
        // target is held inside the grid: from row 1, three notches up give 1 - 3 = -2, which
        // becomes 0.
        const int linha = std::clamp(atual.isValid() ? atual.row() + passos : 0, 0, linhas - 1);
        grade->setCurrentIndex(grade->model()->index(linha, std::max(0, atual.column())));
    }
    return true;
}

void AjustaBotoesCadastro(const TBotoesPacientesExames& botoes, const TControlePorNome& controle,
                          const std::function<bool(const QString& nome)>& ligado)
{
    const std::pair<const char*, bool> estados[] = {
        {"pBotaoEditarPaciente", botoes.editarPaciente}, {ctl::pBotaoExcluirPaciente, botoes.excluirPaciente},
        {ctl::pBotaoNovoExame, botoes.novoExame},        {"pBotaoEditarExame", botoes.editarExame},
        {ctl::pBotaoExcluirExame, botoes.excluirExame},
    };
    // 'ligado' is asked only for a button whose state is already true.
    for (const auto& [nome, habilitado] : estados)
        if (QWidget* b = controle(QLatin1String(nome)))
            b->setEnabled(habilitado && ligado(QLatin1String(nome)));
}

void LimpaBuscasCadastro(const TControlePorNome& controle)
{
    for (const char* nome : {ctl::pEditLocalizarNomePaciente, ctl::pMaskEditLocalizarPacienteDataNasc,
                             ctl::pEditLocalizarPacienteProntuario})
        if (auto* busca = qobject_cast<QLineEdit*>(controle(QLatin1String(nome))))
            busca->setText(QString());
}
