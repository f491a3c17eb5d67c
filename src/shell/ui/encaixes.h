#pragma once
// The plug-in points of the main window, by name: the work panels whose
// contents are pages, and every sheet of the exam pages. A page is
// registered once at start (app/main.cpp) as a factory and made for each
// main window; a point without one stays empty.
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QTabWidget;
class QWidget;
class TpFrmPrincipal;

class TEncaixes {
public:
    using TFabricaPagina = std::function<QWidget*(TpFrmPrincipal&)>;

    // Registers (or replaces; an empty factory clears) the page of 'nome';
    // std::invalid_argument for a name that is no plug-in point.
    static void Registra(const QString& nome, TFabricaPagina fabrica);
    static QStringList Nomes();

    // The exam pages: the analysis page control in 'painel' with its sheets
    // (page 0 "Anamnese", page 1 "Gráficos"), and the inner page controls of
    // the charts and of the statistics. Each sheet becomes a plug-in point,
    // and so does the bar under them ("suiPanelBaseMedidas").
    struct TAbasExame {
        QTabWidget* analise = nullptr;
        QTabWidget* graficos = nullptr;
        QTabWidget* resumo = nullptr;
        // Sheet name -> its page control and the sheet.
        QHash<QString, QPair<QTabWidget*, QWidget*>> folhas;
    };
    TAbasExame ConstroiAbasExame(QWidget* painel);

    // A container (with a box layout) for the plug-in point 'nome'.
    void Adiciona(const QString& nome, QWidget* recipiente) { m_recipientes.insert(nome, recipiente); }
    // Makes the registered pages and puts each at the top of its container.
    void Encaixa(TpFrmPrincipal& janela);
    QWidget* Pagina(const QString& nome) const { return m_paginas.value(nome); }

private:
    QHash<QString, QWidget*> m_recipientes;
    QHash<QString, QWidget*> m_paginas;
};
