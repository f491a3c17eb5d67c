#include "platform/arquivoini.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QSaveFile>

TArquivoIni::TArquivoIni(const QString& caminho) : m_caminho(caminho) { Carrega(); }

bool TArquivoIni::Carrega()
{
    m_secoes.clear();
    QFile f(m_caminho);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString texto = cp1252::Decodifica(f.readAll());
    Secao* atual = nullptr;
    for (QString linha : texto.split(u'\n')) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[')) {
            const int fim = linha.indexOf(u']');
            const QString nome = linha.mid(1, fim < 0 ? -1 : fim - 1).trimmed();
            atual = AchaSecao(nome);
            if (!atual) {
                m_secoes.push_back({nome, {}});
                atual = &m_secoes.back();
            }
            continue;
        }
        const int igual = linha.indexOf(u'=');
        if (!atual || igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        bool achou = false;
        for (auto& l : atual->linhas)
            if (l.chave.compare(chave, Qt::CaseInsensitive) == 0) {
                achou = true; // first occurrence wins, as Windows reads it
                break;
            }
        if (!achou)
            atual->linhas.push_back({chave, valor});
    }
    return true;
}

bool TArquivoIni::Grava() const
{
    QString texto;
    for (const auto& s : m_secoes) {
        texto += u'[' + s.nome + QStringLiteral("]\r\n");
        for (const auto& l : s.linhas)
            texto += l.chave + u'=' + l.valor + QStringLiteral("\r\n");
        texto += QStringLiteral("\r\n");
    }
    QSaveFile f(m_caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(cp1252::Codifica(texto));
    return f.commit();
}

TArquivoIni::Secao* TArquivoIni::AchaSecao(const QString& nome)
{
    for (auto& s : m_secoes)
        if (s.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TArquivoIni::Secao* TArquivoIni::AchaSecao(const QString& nome) const
{
    return const_cast<TArquivoIni*>(this)->AchaSecao(nome);
}

bool TArquivoIni::TemChave(const QString& secao, const QString& chave) const
{
    if (const Secao* s = AchaSecao(secao))
        for (const auto& l : s->linhas)
            if (l.chave.compare(chave, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString TArquivoIni::LeTexto(const QString& secao, const QString& chave, const QString& padrao) const
{
    if (const Secao* s = AchaSecao(secao))
        for (const auto& l : s->linhas)
            if (l.chave.compare(chave, Qt::CaseInsensitive) == 0)
                return l.valor;
    return padrao;
}

void TArquivoIni::EscreveTexto(const QString& secao, const QString& chave, const QString& valor)
{
    Secao* s = AchaSecao(secao);
    if (!s) {
        m_secoes.push_back({secao, {}});
        s = &m_secoes.back();
    }
    for (auto& l : s->linhas)
        if (l.chave.compare(chave, Qt::CaseInsensitive) == 0) {
            l.valor = valor;
            return;
        }
    s->linhas.push_back({chave, valor});
}
