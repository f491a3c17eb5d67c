#pragma once
// Rows that a report reads by dataset name. The database layer adapts its
// query results to this interface; TConjuntoDadosMemoria serves tests and
// data the program builds itself. Field names are compared without regard
// to case, as the database gives them in upper case.
#include <QList>
#include <QStringList>
#include <QVariant>

class TConjuntoDados {
public:
    virtual ~TConjuntoDados() = default;
    virtual QStringList Campos() const = 0;
    virtual int Linhas() const = 0;
    // Value of field 'coluna' (index into Campos()) at 'linha'.
    virtual QVariant Valor(int linha, int coluna) const = 0;
    // Index of a field by name, or -1.
    int IndiceCampo(const QString& nome) const;
};

class TConjuntoDadosMemoria : public TConjuntoDados {
public:
    explicit TConjuntoDadosMemoria(QStringList campos, QList<QVariantList> linhas = {});
    QStringList Campos() const override { return m_campos; }
    int Linhas() const override { return int(m_linhas.size()); }
    QVariant Valor(int linha, int coluna) const override;
    // Appends a row; missing trailing values are null.
    void Acrescenta(const QVariantList& linha) { m_linhas.append(linha); }

private:
    QStringList m_campos;
    QList<QVariantList> m_linhas;
};
