/*
 * Keeps the tree in lists that own their nodes, while the parent link and the selection are plain
 * pointers. A node keeps its address when a list grows or a phrase moves; Remove and Limpa free
 * nodes and first drop a selection that would dangle. Nothing here emits Mudou, so the caller
 * calls Avisa when its changes are complete.
 */
#include "reports/arvorefrases.h"

#include <algorithm>

namespace {

bool Contem(const TNoFrase* no, const TNoFrase* procurado)
{
    if (no == procurado)
        return true;
    return std::any_of(no->filhos.begin(), no->filhos.end(),
                       [procurado](const auto& f) { return Contem(f.get(), procurado); });
}

// Detaches 'no' from the list that holds it and hands it over.
std::unique_ptr<TNoFrase> Retira(std::vector<std::unique_ptr<TNoFrase>>& lista, TNoFrase* no)
{
    auto it = std::find_if(lista.begin(), lista.end(), [no](const auto& p) { return p.get() == no; });
    if (it == lista.end())
        return nullptr;
    std::unique_ptr<TNoFrase> r = std::move(*it);
    lista.erase(it);
    return r;
}

} // namespace

void TArvoreFrases::Limpa()
{
    m_selecionado = nullptr;
    m_grupos.clear();
}

TNoFrase* TArvoreFrases::AdicionaGrupo(int id, const QString& titulo)
{
    auto no = std::make_unique<TNoFrase>();
    no->id = id;
    no->titulo = titulo;
    m_grupos.push_back(std::move(no));
    return m_grupos.back().get();
}

// 'grupo' is used unchecked and must not be null.
TNoFrase* TArvoreFrases::AdicionaFrase(TNoFrase* grupo, int id, const QString& titulo)
{
    auto no = std::make_unique<TNoFrase>();
    no->id = id;
    no->titulo = titulo;
    no->pai = grupo;
    grupo->filhos.push_back(std::move(no));
    return grupo->filhos.back().get();
}

void TArvoreFrases::Remove(TNoFrase* no)
{
    if (!no)
        return;
    // Must come before the node is freed: removing a group also frees a selected phrase under it.
    if (m_selecionado && Contem(no, m_selecionado))
        m_selecionado = nullptr;
    Retira(no->pai ? no->pai->filhos : m_grupos, no);
}

void TArvoreFrases::Move(TNoFrase* frase, TNoFrase* grupo)
{
    if (!frase || !frase->pai || !grupo || !grupo->EhGrupo())
        return;
    // The local pointer owns the phrase between the two lists, so it is never freed and a
    // selection on it stays valid.
    std::unique_ptr<TNoFrase> no = Retira(frase->pai->filhos, frase);
    no->pai = grupo;
    grupo->filhos.push_back(std::move(no));
}

TNoFrase* TArvoreFrases::ProcuraId(int id) const
{
    for (const auto& g : m_grupos) {
        if (g->id == id)
            return g.get();
        for (const auto& f : g->filhos)
            if (f->id == id)
                return f.get();
    }
    return nullptr;
}
