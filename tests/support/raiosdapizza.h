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
// quarters of their pixels differ from all those 3, 6 and 9 degrees to
// either side (a hatch line that happens to run through the centre meets
// the background between the hatch's other lines). Where all of them show
// the background 'fundo' (outside a smaller pie) nothing is counted.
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
                const QRgb aqui = pixel(g, r);
                bool soFundo = Distancia(aqui, f) <= 10, diferente = true;
                for (double desvio : {-9.0, -6.0, -3.0, 3.0, 6.0, 9.0}) {
                    const QRgb vizinho = pixel(g + desvio, r);
                    soFundo = soFundo && Distancia(vizinho, f) <= 10;
                    diferente = diferente && Distancia(aqui, vizinho) > 10;
                }
                if (soFundo)
                    continue;
                ++amostras;
                if (diferente)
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
