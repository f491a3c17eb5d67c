#pragma once
// The preview window of a prepared report: not modal, with page
// navigation, zoom, print and export.
#include "platform/report/documento.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class TFolhaVisualizada;

class TJanelaVisualizacao : public QWidget {
    Q_OBJECT
public:
    explicit TJanelaVisualizacao(TDocumentoPronto documento, QWidget* pai = nullptr);
    ~TJanelaVisualizacao() override;

    int PaginaAtual() const { return m_pagina; }
    int TotalPaginas() const { return int(m_doc.paginas.size()); }
    void MostraPagina(int indice);
    // 1.0 = real size on the screen.
    double Zoom() const;
    void AjustaZoom(double zoom);

    // Exports to 'caminho' with the filter of that index in
    // exportacao::Filtros(); errors are shown in a message box.
    bool Exporta(int filtro, const QString& caminho);
    // Where "Exportar" proposes to write: 'pasta' + 'nome' + the filter's
    // extension. Without the save dialog it writes there at once, after
    // the filter is chosen from a menu.
    void AjustaPadroesExportacao(const QString& pasta, const QString& nome, bool mostraDialogo);
    // The file a filter writes to without the dialog (empty: no such
    // filter). Always inside the export folder: a name that cannot be a file there
    // raises std::runtime_error with the reason.
    QString ArquivoPadrao(int filtro) const;
    // Exports with that filter to its default file; a name that cannot be
    // a file there is shown in a message box and nothing is written.
    bool ExportaPadrao(int filtro);

public slots:
    void Imprime();
    void Exporta();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AtualizaControles();
    void ZoomEscolhido(int indice);

    TDocumentoPronto m_doc;
    int m_pagina = 0;
    TFolhaVisualizada* m_folha;
    QScrollArea* m_rolagem;
    QComboBox* m_zoom;
    QLabel* m_rotulo;
    QToolButton *m_primeira, *m_anterior, *m_proxima, *m_ultima;
    QString m_pastaExportacao, m_nomeExportacao;
    bool m_mostraDialogo = true;
};

class TRelatorio;
// Prepares the report and shows it in a new preview window (deleted when
// closed). Raises what the preparation raises.
TJanelaVisualizacao* MostraRelatorio(const TRelatorio& relatorio, QWidget* pai = nullptr);
