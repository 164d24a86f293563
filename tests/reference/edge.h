#pragma once

// One link of the network: its two end nodes (0-based) and its weight.
// A default Edge is (-1, -1, -1.0) and holds no link.
class Edge {
public:
    Edge() = default;
    Edge(int from, int to, double weight) : from(from), to(to), weight(weight) {}

    void set(int newFrom, int newTo, double newWeight)
    {
        from = newFrom;
        to = newTo;
        weight = newWeight;
    }
    void setWeight(double newWeight) { weight = newWeight; }

    int getFrom() const { return from; }
    int getTo() const { return to; }
    double getWeight() const { return weight; }

private:
    int from = -1;
    int to = -1;
    double weight = -1.0;
};
