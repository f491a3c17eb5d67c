#pragma once
// What a drawn pie shows along its radii: a line drawn from the centre
// stands apart from the pixels on either side of it along most of its
// length, where a slice's own fill (flat, radial gradient or hatch) does
// not.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <cmath>

namespace raiospizza {

inline int Distancia(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The angles (whole degrees, 0 at three o'clock, clockwise on screen) of
// the radii of a pie centred on 'centro', at most 'raio' pixels wide, that
// are drawn over: between 30 % and 85 % of the radius, at least three
// quarters of their pixels differ from both those 6 degrees to either side.
// Where all three show the background 'fundo' (outside a smaller pie, or
// between the lines of a hatch) nothing is counted.
inline QList<int> RaiosRiscados(const QImage& img, QPointF centro, double raio, QColor fundo)
{
    const QRgb f = fundo.rgb();
    auto pixel = [&](double graus, double r) {
        const double a = graus * M_PI / 180;
        const int x = int(std::lround(centro.x() + r * std::cos(a)));
        const int y = int(std::lround(centro.y() + r * std::sin(a)));
        return img.valid(x, y) ? img.pixel(x, y) : QRgb(0);
    };
    QList<int> riscados;
    for (int graus = 0; graus < 360; ++graus) {
        // The line may fall between two whole degrees: the nearer wins.
        for (double g : {double(graus), graus + 0.5}) {
            int amostras = 0, diferentes = 0;
            for (double r = 0.3 * raio; r <= 0.85 * raio; r += 1.0) {
                const QRgb aqui = pixel(g, r), antes = pixel(g - 6, r), depois = pixel(g + 6, r);
                if (Distancia(aqui, f) <= 10 && Distancia(antes, f) <= 10 && Distancia(depois, f) <= 10)
                    continue;
                ++amostras;
                if (Distancia(aqui, antes) > 10 && Distancia(aqui, depois) > 10)
                    ++diferentes;
            }
            if (amostras >= 8 && diferentes * 4 >= amostras * 3) {
                riscados << graus;
                break;
            }
        }
    }
    return riscados;
}

} // namespace raiospizza
