#pragma once
// The phrase tree of the report-text page without widgets: groups at the
// top level, their phrases under them, each node holding its FRASES row's
// ID and title, and the selected node. The page shows it in a tree widget
// and follows Mudou.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

struct TNoFrase {
    int id = 0;
    QString titulo;
    TNoFrase* pai = nullptr; // null for a group
    std::vector<std::unique_ptr<TNoFrase>> filhos;

    bool EhGrupo() const { return pai == nullptr; }
    // 0 for a group, 1 for a phrase.
    int Nivel() const { return pai ? 1 : 0; }
};

class TArvoreFrases : public QObject {
    Q_OBJECT
public:
    const std::vector<std::unique_ptr<TNoFrase>>& Grupos() const { return m_grupos; }
    bool Vazia() const { return m_grupos.empty(); }
    void Limpa();

    // A new last group, or a new last phrase of 'grupo'.
    TNoFrase* AdicionaGrupo(int id, const QString& titulo);
    TNoFrase* AdicionaFrase(TNoFrase* grupo, int id, const QString& titulo);
    // Takes the node (with its phrases) out of the tree.
    void Remove(TNoFrase* no);
    // The phrase becomes the last phrase of 'grupo'.
    void Move(TNoFrase* frase, TNoFrase* grupo);

    // The first node, in display order, whose ID is 'id'; null when none.
    TNoFrase* ProcuraId(int id) const;
    TNoFrase* Primeiro() const { return m_grupos.empty() ? nullptr : m_grupos.front().get(); }

    TNoFrase* Selecionado() const { return m_selecionado; }
    void Seleciona(TNoFrase* no) { m_selecionado = no; }

    // Tells the views that the tree or its selection changed.
    void Avisa() { emit Mudou(); }

signals:
    void Mudou();

private:
    std::vector<std::unique_ptr<TNoFrase>> m_grupos;
    TNoFrase* m_selecionado = nullptr;
};
