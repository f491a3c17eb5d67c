#pragma once
// Skins: the look of every window. Style 0 is a style-sheet file the user
// chose; 1 to 5 are the built-in styles, each a style sheet shipped with the
// program, except the default 2 ("WinXP"), which is Qt's Fusion style alone.
#include <QString>
#include <QStringList>
#include <functional>

enum : int { EstiloArquivoExterno = 0, EstiloPadrao = 2 };

// The chooser's items in style order: "Externo", "MacOS", "WinXP",
// "DeepBlue", "Protein", "BlueGlass".
QStringList NomesEstilosInterface();

// The style sheet of a style: the file's text for style 0 (empty when no
// file is named), the shipped sheet for a built-in style, empty for the
// default and for numbers no style has. Raises std::runtime_error when the
// file cannot be read.
QString FolhaDeEstilo(int estilo, const QString& arquivo);

// How a sheet reaches the whole program (the window library installs it:
// Fusion style plus the sheet). Without one, nothing is applied.
using TAplicadorPele = std::function<void(const QString& folha)>;
void AjustaAplicadorPele(TAplicadorPele aplicador);
void AplicaFolhaDeEstilo(const QString& folha);

// The skin chooser's state and rules, apart from its window. The window
// shows: the selected item, the file path box, whether "..." is enabled,
// and previews the chooser's style on itself.
class TEscolhaPele {
public:
    // The open dialog for a style-sheet file: a path, or empty when cancelled.
    std::function<QString()> EscolheArquivo;
    // Something the window shows changed.
    std::function<void()> AoMudar;

    // The main window's style and skin file, without running the item rule.
    void Inicia(int estilo, const QString& arquivo);
    // An item of the radio group was chosen.
    void ClicaItem(int item);
    // The "..." button.
    void ClicaAlterarArquivo();

    int PegaItem() const { return m_item; } // -1: none
    QString PegaTextoArquivo() const { return m_textoArquivo; }
    bool PegaAlterarHabilitado() const { return m_alterarHabilitado; }
    // The chooser's own style and file (what it previews).
    int PegaEstilo() const { return m_estilo; }
    QString PegaArquivo() const { return m_arquivo; }
    // What "&Ok" stores: a built-in style keeps no file, so the next start
    // shows that style and not a file chosen before.
    QString PegaArquivoEscolhido() const { return m_estilo == EstiloArquivoExterno ? m_arquivo : QString(); }

private:
    void Avisa();

    int m_item = -1;
    int m_estilo = EstiloPadrao;
    int m_estiloAnterior = EstiloPadrao;
    QString m_arquivo;
    QString m_textoArquivo;
    bool m_alterarHabilitado = false;
};
