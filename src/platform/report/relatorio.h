#pragma once
// The report the program drives: load a template, set its variables, find
// and change its objects by name, copy bands, bind datasets and register
// functions, then prepare it for preview, print or export.
#include "platform/report/conjuntodados.h"
#include "platform/report/documento.h"
#include "platform/report/modelo.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A function a template may call: arguments in, value out.
using TFuncaoRelatorio = std::function<QVariant(const QVariantList&)>;

// Progress while a report is prepared: start, each sheet made, end.
struct TEventosProgresso {
    std::function<void()> inicio;
    std::function<void(int folhas)> progresso;
    std::function<void()> fim;
};

class TRelatorio {
public:
    TRelatorio();
    ~TRelatorio();
    TRelatorio(const TRelatorio&) = delete;
    TRelatorio& operator=(const TRelatorio&) = delete;

    // Template. Clearing and loading discard pages, variables and copies;
    // datasets and functions stay bound.
    void Limpa();
    // Loads 'pasta' + 'nomeArquivo'. A missing or malformed template
    // raises ERelatorio and leaves the report empty.
    void Carrega(const QString& pasta, const QString& nomeArquivo);
    void CarregaArquivo(const QString& caminho);
    void Salva(const QString& caminho) const;
    const QString& Arquivo() const { return m_arquivo; }

    const std::vector<std::unique_ptr<TPagina>>& Paginas() const { return m_paginas; }
    TPagina* AcrescentaPagina(std::unique_ptr<TPagina> p);

    // Variables, in the template's order. AjustaVariavel raises when the
    // template does not declare the name (letter case ignored).
    QStringList Variaveis() const;
    bool ExisteVariavel(const QString& nome) const;
    QVariant Variavel(const QString& nome) const;
    void AjustaVariavel(const QString& nome, const QVariant& valor);
    void DeclaraVariavel(const QString& nome, const QVariant& valor);

    // Any page, band or object by name, also inside subreports; null
    // when absent.
    TComponenteRelatorio* ProcuraObjeto(const QString& nome) const;
    template <class T>
    T* Procura(const QString& nome) const { return dynamic_cast<T*>(ProcuraObjeto(nome)); }
    // Copies band 'origem' with its objects into the same page (or
    // subreport) as 'novoNome', Top 'novoTopo'. Each copied object is
    // named novoNome + "_" + its original name (made unique if taken).
    // Raises when 'origem' is not a band or 'novoNome' is in use.
    TBanda* CopiaBanda(const QString& origem, const QString& novoNome, double novoTopo);
    // 'base' when free, else base + "1", base + "2"...
    QString NomeUnico(const QString& base) const;

    // Datasets by name (letter case ignored).
    void LigaConjunto(const QString& nome, std::shared_ptr<const TConjuntoDados> dados);
    void DesligaConjunto(const QString& nome);
    const TConjuntoDados* Conjunto(const QString& nome) const;

    // Functions by name (letter case ignored).
    void RegistraFuncao(const QString& nome, TFuncaoRelatorio funcao);
    const TFuncaoRelatorio* Funcao(const QString& nome) const;

    void AjustaEventosProgresso(const TEventosProgresso& e) { m_progresso = e; }
    const TEventosProgresso& EventosProgresso() const { return m_progresso; }

    // Lays the report out into sheets. Raises ERelatorio on an unbound
    // dataset, an unknown field or function.
    TDocumentoPronto Prepara() const;

    // Names the engine answers itself: the sheet number and the count.
    static const QStringList& VariaveisInternas();

private:
    std::vector<std::unique_ptr<TPagina>> m_paginas;
    QList<std::pair<QString, QVariant>> m_variaveis;
    std::map<QString, std::shared_ptr<const TConjuntoDados>> m_conjuntos;  // lower-case keys
    std::map<QString, TFuncaoRelatorio> m_funcoes;                         // lower-case keys
    TEventosProgresso m_progresso;
    QString m_arquivo;
};
