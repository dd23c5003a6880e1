#pragma once
// A parent for sprites that share one texture. The renderer already joins
// consecutive quads of one texture, so this is a plain node; it loads the
// texture up front and keeps it alive. The capacity is only a hint.
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

class SpriteBatch : public Node {
  public:
    static RefPtr<SpriteBatch> create(const std::string& imageFile, int capacity = 29);
    bool init(const std::string& imageFile, int capacity);
    using Node::init;

    Texture* texture() const { return m_texture.get(); }
    int capacity() const { return m_capacity; }

  private:
    RefPtr<Texture> m_texture;
    int m_capacity = 0;
};

} // namespace eng
