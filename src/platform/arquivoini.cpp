/*
 * Keeps an INI file in memory as sections and lines in file order, each list with an index from
 * case-folded name to position. Carrega replaces all of it from disk, EscreveTexto changes memory
 * alone, and nothing reaches the disk until Grava. The stored positions hold only because entries
 * are appended and never removed or moved. Grava writes just what was kept, so comments, repeated
 * keys and lines without "=" do not survive a rewrite.
 */
#include "platform/arquivoini.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Names compare as Windows compares them, without regard to case.
QString Chave(const QString& nome) { return nome.toCaseFolded(); }
} // namespace

// A failed load does not throw; the object is then empty and Erro() tells why.
TArquivoIni::TArquivoIni(const QString& caminho) : m_caminho(caminho) { Carrega(); }

bool TArquivoIni::Carrega()
{
    // Cleared before any check, so a failed reload leaves no sections rather than the old ones.
    m_secoes.clear();
    m_indice.clear();
    m_erro.clear();
    QFile f(m_caminho);
    if (!f.exists())
        return true;
    const qint64 tamanho = QFileInfo(m_caminho).size();
    if (tamanho > kTamanhoMaximo) {
        m_erro = QStringLiteral("O arquivo %1 tem %2 bytes, mais do que os %3 que ele pode ter; ele não foi lido.")
                     .arg(m_caminho)
                     .arg(tamanho)
                     .arg(kTamanhoMaximo);
        return false;
    }
    // QFile::exists also accepts a folder, so that case reaches this point and gets its own
    // reason.
    if (QFileInfo(m_caminho).isDir() || !f.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("O arquivo %1 não pode ser lido (%2).")
                     .arg(m_caminho, QFileInfo(m_caminho).isDir() ? QStringLiteral("é uma pasta")
                                                                  : QStringLiteral("sem permissão de leitura"));
        return false;
    }
    // Never more than the limit, whatever the file grows to meanwhile.
    QByteArray bytes = f.read(kTamanhoMaximo + 1);
    // One byte more than the limit was asked for: 1048577 bytes here mean the file grew after its
    // size was taken, while exactly 1048576 still pass.
    if (bytes.size() > kTamanhoMaximo) {
        m_erro = QStringLiteral("O arquivo %1 é maior do que os %2 bytes que ele pode ter; ele não foi lido.")
                     .arg(m_caminho)
                     .arg(kTamanhoMaximo);
        return false;
    }
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    else
        texto = cp1252::Decodifica(bytes);
    // Points into m_secoes, which may move its elements when a section is added, so it is set
    // again at each header.
    Secao* atual = nullptr;
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        // Also removes the carriage return that splitting at the line feed leaves behind.
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[')) {
            const qsizetype fim = linha.indexOf(u']');
            // "[DB] x" has its bracket at 3 and gives "DB"; without a closing bracket the rest of
            // the line is the name.
            const QString nome = linha.mid(1, fim < 0 ? -1 : fim - 1).trimmed().toString();
            // A header seen before continues its first section instead of starting another.
            atual = AchaSecao(nome);
            if (!atual)
                atual = &Acrescenta(nome);
            continue;
        }
        // Only the first "=" separates: "a=b=c" is key "a" with value "b=c".
        const qsizetype igual = linha.indexOf(u'=');
        if (!atual || igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toString();
        // The first occurrence wins, as Windows reads it.
        const QString dobrada = Chave(chave);
        if (atual->indice.contains(dobrada))
            continue;
        atual->indice.insert(dobrada, atual->linhas.size());
        atual->linhas.push_back({chave, linha.mid(igual + 1).trimmed().toString()});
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
    // Writes to a temporary file that replaces the real one at commit, so a failure keeps the old
    // contents. A failed write makes commit return false, which is why its own result is not
    // tested.
    QSaveFile f(m_caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(cp1252::Codifica(texto));
    return f.commit();
}

TArquivoIni::Secao& TArquivoIni::Acrescenta(const QString& nome)
{
    // The name must not be there yet, or the index would leave the older section unreachable;
    // callers look it up first. The size before the append is the new position.
    m_indice.insert(Chave(nome), m_secoes.size());
    m_secoes.push_back({nome, {}, {}});
    return m_secoes.back();
}

TArquivoIni::Secao* TArquivoIni::AchaSecao(const QString& nome)
{
    const auto it = m_indice.constFind(Chave(nome));
    return it == m_indice.cend() ? nullptr : &m_secoes[*it];
}

const TArquivoIni::Secao* TArquivoIni::AchaSecao(const QString& nome) const
{
    return const_cast<TArquivoIni*>(this)->AchaSecao(nome);
}

const TArquivoIni::Linha* TArquivoIni::AchaLinha(const QString& secao, const QString& chave) const
{
    const Secao* s = AchaSecao(secao);
    if (!s)
        return nullptr;
    const auto it = s->indice.constFind(Chave(chave));
    return it == s->indice.cend() ? nullptr : &s->linhas[*it];
}

bool TArquivoIni::TemChave(const QString& secao, const QString& chave) const
{
    return AchaLinha(secao, chave) != nullptr;
}

QString TArquivoIni::LeTexto(const QString& secao, const QString& chave, const QString& padrao) const
{
    const Linha* l = AchaLinha(secao, chave);
    // A key present with an empty value returns that empty value, not padrao.
    return l ? l->valor : padrao;
}

void TArquivoIni::EscreveTexto(const QString& secao, const QString& chave, const QString& valor)
{
    Secao* s = AchaSecao(secao);
    if (!s)
        s = &Acrescenta(secao);
    const auto it = s->indice.constFind(Chave(chave));
    if (it != s->indice.cend()) {
        // Only the value changes; the key keeps its place and the spelling it had in the file.
        s->linhas[*it].valor = valor;
        return;
    }
    s->indice.insert(Chave(chave), s->linhas.size());
    s->linhas.push_back({chave, valor});
}
