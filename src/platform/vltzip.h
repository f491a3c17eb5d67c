#pragma once
// Our ZIP archive component: packs the plain files of one folder, or one
// file, into an archive, and unpacks a whole archive into a folder. Every
// operation answers false on any failure and never raises.
//
// Unpacking takes nothing in an archive on trust: entry names are made
// relative (drive prefix, leading separators and ".." parts dropped) and
// must resolve inside the destination; links are refused; the number of
// entries and the inflated sizes are counted against the limits while
// inflating; every entry's size and CRC are checked before its file
// replaces anything.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

struct TLimitesZip {
    static constexpr int kEntradas = 10000;
    static constexpr qint64 kPorEntrada = qint64(16) << 20;
    static constexpr qint64 kTotal = qint64(256) << 20;

    // Entries of an archive (folders made while unpacking count too).
    int entradas = kEntradas;
    // Inflated bytes of one entry, and of all of them together.
    qint64 porEntrada = kPorEntrada;
    qint64 total = kTotal;
};

class TVLTZip {
public:
    TVLTZip() = default;
    explicit TVLTZip(const TLimitesZip& limites) : m_limites(limites) {}

    // The plain files directly in 'pasta' (no folders, hidden files or
    // links), in the order the file system lists them, each under its bare
    // name. The archive replaces 'arquivo' only once it is whole.
    bool CompactarDiretorio(const QString& pasta, const QString& arquivo);
    // An archive holding exactly one entry, 'nomeEntrada', with the file.
    bool Compactar(const QString& origem, const QString& arquivo, const QString& nomeEntrada);
    // Every entry of the archive into 'pasta' (made when missing); files
    // already there are replaced, others stay. A refused or damaged archive
    // may leave the entries before the failing one written.
    bool Descompactar(const QString& arquivo, const QString& pasta);
    // Every file entry read into memory under its name (its parts joined
    // with "/", as unpacking would place it; a later entry of the same name
    // replaces an earlier one), with the same limits and checks; nothing
    // for a refused or damaged archive.
    std::optional<QHash<QString, QByteArray>> DescompactarEmMemoria(const QString& arquivo);

private:
    TLimitesZip m_limites;
};
