#pragma once
// The small expression language of the templates: literals (numbers,
// 'texts', True, False), report variables (plain names), dataset fields
// (Conjunto."CAMPO"), calls of functions the program registered
// (nome(arg, ...)), comparisons (= <> < <= > >=) and and / or / not.
// Nothing else: a template cannot run code.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class IContextoExpressao {
public:
    virtual ~IContextoExpressao() = default;
    virtual QVariant Variavel(const QString& nome) const = 0;
    virtual QVariant Campo(const QString& conjunto, const QString& campo) const = 0;
    virtual QVariant Funcao(const QString& nome, const QVariantList& argumentos) const = 0;
};

class TExpressao {
public:
    TExpressao();
    // Parses 'texto'; raises ERelatorio when it is not an expression.
    static TExpressao Compila(const QString& texto);
    QVariant Avalia(const IContextoExpressao& contexto) const;
    // Evaluated as a condition: see Verdadeiro().
    bool Condicao(const IContextoExpressao& contexto) const;
    const QString& Texto() const { return m_texto; }
    // Names of the variables the expression reads (not fields or functions).
    QStringList Variaveis() const;
    // A constant expression (literal only), for declared variable values.
    bool Constante() const;

    struct TNo;

private:
    QString m_texto;
    std::shared_ptr<const TNo> m_raiz;
};

namespace expressao {
// Truth of a value: null is false, numbers are true when not zero, texts
// when not empty and not "0" or "false".
bool Verdadeiro(const QVariant& v);
// -1, 0 or 1. Numbers (and texts that read as numbers against numbers)
// compare as numbers, dates as date-times, anything else as text.
int Compara(const QVariant& a, const QVariant& b);
// A value written back as a literal of the language (for saving).
QString Literal(const QVariant& v);
}
